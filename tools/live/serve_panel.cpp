#include "tools/live/serve_panel.h"

#include "host/panels/panel.h"
#include "tools/live/key_file.h"
#include "tools/live/listen_address.h"
#include "tools/live/open_file_limit.h"
#include "tools/live/server.h"
#include "tools/live/simulation.h"
#include "tools/run/example_scenarios.h"

namespace live {

void serve_panel(const ServeOptions& options,
                 const std::function<void(const Announcement&)>& announce,
                 const std::function<void(const std::string&)>& warn) {
    const bool keyed = !served_without_key(resolve_bind(options.bind));
    const std::filesystem::path key_file =
        options.key_file.empty() && keyed ? default_key_file() : options.key_file;
    if (!keyed && (options.new_key || !options.key_file.empty())) {
        warn("no key is needed on " + options.bind + ": --key-file and --new-key are for " +
             "other addresses");
    }
    ServerOptions server_options{
        .bind = options.bind, .port = options.port, .key = {}, .stop_on_signals = true};
    if (keyed) server_options.key = load_or_make_key(key_file, options.new_key);
    const ConnectionRoom room = room_for_connections(server_options.max_connections);
    if (room.warning) warn(*room.warning);
    server_options.max_connections = room.connections;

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
    Server server(exchange, stats, simulation.facts(), simulation.description(),
                  run::example_scenarios(), server_options);
    simulation.start(std::move(start));
    announce(Announcement{.addresses = server.page_urls(),
                          .keyed = keyed,
                          .key_file = keyed ? key_file : std::filesystem::path()});
    server.run();
    simulation.stop();
}

}  // namespace live
