#include "tools/run/panel_opening.h"

#include <cstdio>
#include <fstream>

#include "host/host_error.h"
#include "host/panels/panel.h"
#include "host/panels/panel_config.h"
#include "tools/run/example_scenarios.h"

namespace run {

std::unique_ptr<host::Panel> open_panel(const PanelChoice& choice) {
    if (!choice.modules.empty()) {
        return std::make_unique<host::Panel>(choice.modules, choice.module_folder);
    }
    const host::PanelConfig config = host::read_panel_config(choice.config);
    char section[16];
    std::snprintf(section, sizeof(section), "Window%02d", choice.window);
    for (const host::PanelWindow& window : config.windows) {
        if (window.section == section) {
            return std::make_unique<host::Panel>(window, choice.config, choice.module_folder);
        }
    }
    throw host::Error(choice.config + ": no [" + section + "] section");
}

Scenario load_scenario(const std::string& name_or_path, const PanelFacts& facts) {
    const ExampleScenarios& examples = example_scenarios();
    if (const auto found = examples.find(name_or_path); found != examples.end()) {
        return parse_scenario(found->second, found->first, facts);
    }
    std::ifstream file(name_or_path, std::ios::binary);
    if (!file) throw host::Error(name_or_path + ": no such scenario file or example");
    std::string text(kMaxScenarioBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    return parse_scenario(text, name_or_path, facts);
}

}  // namespace run
