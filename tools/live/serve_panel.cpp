#include "serve_panel.h"

#include <cstdio>

#include "embedded_files.h"
#include "host/host_error.h"
#include "host/input/input_text.h"
#include "host/panels/panel.h"
#include "host/panels/panel_config.h"
#include "server.h"
#include "simulation.h"

namespace live {

std::unique_ptr<host::Panel> open_panel(const PanelChoice& options) {
    if (!options.modules.empty()) {
        return std::make_unique<host::Panel>(options.modules, options.module_folder);
    }
    const host::PanelConfig config = host::read_panel_config(options.config);
    char section[16];
    std::snprintf(section, sizeof(section), "Window%02d", options.window);
    for (const host::PanelWindow& window : config.windows) {
        if (window.section == section) {
            return std::make_unique<host::Panel>(window, options.config, options.module_folder);
        }
    }
    throw host::Error(options.config + ": no [" + section + "] section");
}

Scenario load_scenario(const std::string& name_or_path, const PanelFacts& facts) {
    const auto& examples = example_scenarios();
    if (const auto found = examples.find(name_or_path); found != examples.end()) {
        return parse_scenario(found->second, found->first, facts);
    }
    std::string text;
    try {
        text = host::read_input_text(name_or_path, host::kScenarioFile);
    } catch (const host::InputError& error) {
        if (error.problem() != host::InputProblem::missing) throw;
        throw host::Error(name_or_path + ": no such scenario file or example");
    }
    return parse_scenario(text, name_or_path, facts);
}

const std::map<std::string, std::string_view>& example_scenarios() {
    static const std::map<std::string, std::string_view> examples = [] {
        std::map<std::string, std::string_view> found;
        for (const EmbeddedFile& file : scenario_files()) {
            std::string name(file.name);
            if (name.ends_with(".txt")) name.resize(name.size() - 4);
            found.emplace(name, file.bytes);
        }
        return found;
    }();
    return examples;
}

void serve_panel(const ServeOptions& options,
                 const std::function<void(const std::string&)>& announce,
                 const std::function<void(const std::string&)>& warn) {
    Exchange exchange;
    LiveStats stats;
    Simulation simulation(open_panel(options.panel), exchange, stats, example_scenarios());
    for (const std::string& warning : simulation.warnings()) warn(warning);
    if (simulation.facts().gauges.empty()) warn("the panel has no gauge");
    SimulationOptions start{
        .night = options.night, .scenario = {}, .play = false, .loop = options.loop};
    if (!options.scenario.empty()) {
        start.scenario = load_scenario(options.scenario, simulation.facts());
        start.play = true;
    }
    ServerOptions server_options{.bind = options.bind,
                                 .port = options.port,
                                 .max_connections = kMaxConnections,
                                 .stop_on_signals = true};
    Server server(exchange, stats, simulation.facts(), simulation.description(),
                  example_scenarios(), server_options);
    simulation.start(std::move(start));
    announce(server.url());
    server.run();
    simulation.stop();
}

}  // namespace live
