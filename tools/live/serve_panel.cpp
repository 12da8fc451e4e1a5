#include "tools/live/serve_panel.h"

#include "host/panels/panel.h"
#include "tools/live/server.h"
#include "tools/live/simulation.h"
#include "tools/run/example_scenarios.h"

namespace live {

void serve_panel(const ServeOptions& options,
                 const std::function<void(const std::string&)>& announce,
                 const std::function<void(const std::string&)>& warn) {
    Exchange exchange;
    LiveStats stats;
    Simulation simulation(run::open_panel(options.panel), exchange, stats,
                          run::example_scenarios());
    for (const std::string& warning : simulation.warnings()) warn(warning);
    if (simulation.facts().gauges.empty()) warn("the panel has no gauge");
    SimulationOptions start{
        .night = options.night, .scenario = {}, .play = false, .loop = options.loop};
    if (!options.scenario.empty()) {
        start.scenario = run::load_scenario(options.scenario, simulation.facts());
        start.play = true;
    }
    ServerOptions server_options{.bind = options.bind,
                                 .port = options.port,
                                 .max_connections = kMaxConnections,
                                 .stop_on_signals = true};
    Server server(exchange, stats, simulation.facts(), simulation.description(),
                  run::example_scenarios(), server_options);
    simulation.start(std::move(start));
    announce(server.url());
    server.run();
    simulation.stop();
}

}  // namespace live
