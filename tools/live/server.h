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
// It listens on the loopback address unless told otherwise; anywhere else
// every request must bring the key (key_access.h). It answers only requests
// that name it as a page reaches it (origin_rules.h), takes a WebSocket only
// from its own page, and holds no client's bytes without bound: connections
// are capped in all, and by address while they have not finished their
// request; a request has a deadline; every socket's outgoing queue is
// bounded. docs/live-panel.md has the protocol.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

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
    // Address already in use"), and for an address other than 127.0.0.1 or
    // ::1 without a key. The exchange's wake_network is set to this server:
    // stop the simulation before the server goes.
    Server(Exchange& exchange, LiveStats& stats, const run::PanelFacts& panel,
           std::string description, run::ExampleScenarios examples, const ServerOptions& options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    unsigned short port() const;
    std::string url() const;  // "http://127.0.0.1:8080/"
    // The addresses a browser opens it at (listen_address.h), each with
    // ?key= when the server wants one.
    std::vector<std::string> page_urls() const;

    // Serves on the calling thread until stop() (or a signal, if asked).
    void run();
    // Closes every connection and makes run() return; any thread may call it.
    void stop();

  private:
    std::shared_ptr<ServerState> state_;
};

}  // namespace live
