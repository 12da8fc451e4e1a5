// What the parts of the network thread share: the server's state, which its
// sessions reach, and the count of connections. Only the network thread
// touches any of it. Its work (listening, accepting, handing out what the
// simulation published) is done in server.cpp, above the sessions it makes.
#pragma once

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/beast/core.hpp>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/live/exchange.h"
#include "tools/live/live_stats.h"
#include "tools/live/server_options.h"
#include "tools/live/tiles.h"
#include "tools/run/example_scenarios.h"
#include "tools/run/panel_facts.h"

namespace live {

namespace beast = boost::beast;
namespace net = boost::asio;
using tcp = net::ip::tcp;

using Bytes = std::vector<std::uint8_t>;

class SocketSession;

struct ServerState {
    ServerState(Exchange& exchange_in, LiveStats& stats_in, const run::PanelFacts& panel_in,
                std::string description_in, run::ExampleScenarios examples_in,
                const ServerOptions& options_in)
        : exchange(exchange_in),
          stats(stats_in),
          panel(panel_in),
          description(std::move(description_in)),
          examples(std::move(examples_in)),
          options(options_in),
          acceptor(io),
          signals(io) {}

    void listen();
    void accept();
    void drain();
    void wake() {
        if (wake_pending.exchange(true)) return;
        net::post(io, [this] { drain(); });
    }
    void close_all();

    std::shared_ptr<const Frame> frame_numbered(std::uint32_t number) const {
        for (const auto& frame : recent) {
            if (frame->number == number) return frame;
        }
        return nullptr;
    }
    // The frame message for these tiles of the newest frame, made once
    // however many pages are at the same point.
    std::shared_ptr<const Bytes> frame_message(const TileSet& tiles);

    // First, so it goes last: the operations it still holds go with it,
    // and the sessions they hold reach only the counters.
    net::io_context io{1};
    Exchange& exchange;
    LiveStats& stats;
    const run::PanelFacts& panel;
    std::string description;
    run::ExampleScenarios examples;
    ServerOptions options;

    tcp::acceptor acceptor;
    net::signal_set signals;
    std::atomic<bool> wake_pending{false};
    bool stopping = false;

    ClientId next_client = 1;
    std::map<ClientId, std::weak_ptr<SocketSession>> sockets;

    std::shared_ptr<const Frame> newest;
    std::deque<std::shared_ptr<const Frame>> recent;
    std::uint64_t sound_seen = 0;

    struct CachedMessage {
        std::uint32_t frame = 0;
        std::vector<TileRect> rectangles;
        std::shared_ptr<const Bytes> message;
    } cached;
};

// Counts a connection for as long as it lives, whatever it becomes.
class ConnectionSlot {
  public:
    explicit ConnectionSlot(LiveStats& stats) : stats_(&stats) {
        stats_->connections++;
        stats_->connections_total++;
    }
    ConnectionSlot(ConnectionSlot&& other) noexcept : stats_(other.stats_) {
        other.stats_ = nullptr;
    }
    ConnectionSlot(const ConnectionSlot&) = delete;
    ConnectionSlot& operator=(const ConnectionSlot&) = delete;
    ~ConnectionSlot() {
        if (stats_ != nullptr) stats_->connections--;
    }

  private:
    LiveStats* stats_;
};

}  // namespace live
