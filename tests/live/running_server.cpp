/*
 * Joins a simulation and a server through one exchange and one set of counters. The simulation is
 * built first because the server takes its facts and description from it, and it is started before
 * the network thread runs. Teardown goes the other way, network side first.
 */
#include "tests/live/running_server.h"

#include "host/panels/panel.h"
#include "host/panels/panel_config.h"
#include "host/variables/variable_store.h"
#include "tools/run/example_scenarios.h"

namespace live_test {

RunningServer::RunningServer(const std::string& config, const std::string& module_folder,
                             live::SimulationOptions start, std::size_t max_connections) {
    // The variables are reached through a free function, not owned here, so values left by an
    // earlier user are cleared before the panel is built.
    host::variables().reset();
    const host::PanelConfig read = host::read_panel_config(config);
    simulation_ = std::make_unique<live::Simulation>(
        std::make_unique<host::Panel>(read.windows.front(), config, module_folder), exchange_,
        stats_, run::example_scenarios());
    server_ = std::make_unique<live::Server>(exchange_, stats_, simulation_->facts(),
                                             simulation_->description(), run::example_scenarios(),
                                             live::ServerOptions{.bind = "127.0.0.1",
                                                                 .port = 0,
                                                                 .max_connections = max_connections,
                                                                 .stop_on_signals = false});
    simulation_->start(std::move(start));
    network_ = std::thread([this] { server_->run(); });
}

RunningServer::~RunningServer() {
    server_->stop();
    // run() uses the server on this thread, so it must have returned before server_ is reset.
    network_.join();
    simulation_->stop();
    server_.reset();
    simulation_.reset();
}

}  // namespace live_test
