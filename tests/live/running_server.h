// The live panel's simulation and server on a panel file's first window,
// listening on a free port of the loopback address and served from a thread
// of its own, for the native tests' sockets and the benchmarks' screens;
// stopped when it goes.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "tools/live/exchange.h"
#include "tools/live/live_stats.h"
#include "tools/live/server.h"
#include "tools/live/simulation.h"

namespace live_test {

class RunningServer {
  public:
    // The simulation started as `start` says (a scenario playing), the
    // server taking at most `max_connections`.
    RunningServer(const std::string& config, const std::string& module_folder,
                  live::SimulationOptions start = {},
                  std::size_t max_connections = live::kMaxConnections);
    ~RunningServer();
    RunningServer(const RunningServer&) = delete;
    RunningServer& operator=(const RunningServer&) = delete;

    unsigned short port() const { return server_->port(); }
    live::LiveStats& stats() { return stats_; }
    live::Simulation& simulation() { return *simulation_; }

  private:
    live::Exchange exchange_;
    live::LiveStats stats_;
    std::unique_ptr<live::Simulation> simulation_;
    std::unique_ptr<live::Server> server_;
    std::thread network_;
};

}  // namespace live_test
