// The network side: one thread serving HTTP and WebSocket on one port with
// Boost.Beast. It serves the page built into the program, the panel's
// description, a PNG snapshot and the counters; and three sockets:
//
//   /view     a full frame on connect, then the changed rectangles of each
//             newer frame; the page acknowledges each frame, at most two are
//             in flight, and frames made meanwhile are folded into the next
//   /control  the page's commands and the host's answers, values and state
//   /audio    the mix, in 20 ms chunks, to every page that has sound on
//
// It listens on the loopback address unless told otherwise, answers only
// requests that name it by address or as localhost, and takes a WebSocket
// only from its own page. Every socket's outgoing queue is bounded.
// docs/live-panel.md has the protocol.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "tools/live/exchange.h"
#include "tools/live/live_stats.h"
#include "tools/live/server_options.h"
#include "tools/live/wire_format.h"
#include "tools/run/example_scenarios.h"
#include "tools/run/panel_facts.h"

namespace live {

struct ServerState;

class Server {
  public:
    // Binds and listens; throws host::Error ("cannot listen on 127.0.0.1:8080:
    // Address already in use"). The exchange's wake_network is set to this
    // server: stop the simulation before the server goes.
    Server(Exchange& exchange, LiveStats& stats, const run::PanelFacts& panel,
           std::string description, run::ExampleScenarios examples, const ServerOptions& options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    unsigned short port() const;
    std::string url() const;  // "http://127.0.0.1:8080/"

    // Serves on the calling thread until stop() (or a signal, if asked).
    void run();
    // Closes every connection and makes run() return; any thread may call it.
    void stop();

  private:
    std::shared_ptr<ServerState> state_;
};

}  // namespace live
