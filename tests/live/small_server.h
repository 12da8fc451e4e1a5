// A live server of its own for the network tests: no simulation, a small
// panel with no gauges, whose frames and sound chunks the test publishes
// itself, run on a thread of its own with the options the test chooses
// (short deadlines, small caps, a key, another address).
#pragma once

#include <cstdint>
#include <memory>
#include <thread>

#include "tools/live/exchange.h"
#include "tools/live/live_stats.h"
#include "tools/live/server.h"
#include "tools/live/server_options.h"
#include "tools/run/panel_facts.h"

namespace live_test {

inline constexpr int kSmallPanelWidth = 160;
inline constexpr int kSmallPanelHeight = 96;

class SmallServer {
  public:
    explicit SmallServer(const live::ServerOptions& options);
    ~SmallServer();
    SmallServer(const SmallServer&) = delete;
    SmallServer& operator=(const SmallServer&) = delete;

    unsigned short port() const { return server_->port(); }
    live::LiveStats& stats() { return stats_; }
    const run::PanelFacts& panel() const { return panel_; }

    // A frame of one colour, every tile changed.
    void publish_frame(std::uint32_t number);
    // A chunk of silence on the audio socket.
    void publish_sound(std::uint64_t sequence);

  private:
    live::Exchange exchange_;
    live::LiveStats stats_;
    run::PanelFacts panel_;
    std::unique_ptr<live::Server> server_;
    std::thread network_;
};

}  // namespace live_test
