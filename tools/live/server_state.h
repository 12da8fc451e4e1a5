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
#include <optional>
#include <string>
#include <vector>

#include "tools/live/exchange.h"
#include "tools/live/live_stats.h"
#include "tools/live/server_options.h"
#include "tools/live/tiles.h"
#include "tools/live/view_registry.h"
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

    // A view's frames as the network side holds them: the newest, and the
    // message last made from it, shared by every screen at the same point.
    struct CachedMessage {
        std::uint32_t frame = 0;
        std::vector<TileRect> rectangles;
        std::shared_ptr<const Bytes> message;
    };
    struct ViewFeed {
        std::shared_ptr<FrameBoard> board;
        std::shared_ptr<const Frame> newest;
        CachedMessage cached;
    };
    // The view's feed, made for a view just joined; null for a view no
    // longer drawn.
    ViewFeed* feed(ViewId view);
    ViewFeed& panel_feed() { return feeds.at(kPanelView); }
    // The panel's newest frame at its own size (/snapshot.png).
    std::shared_ptr<const Frame> panel_newest() { return panel_feed().newest; }
    // The frame message for these tiles of the view's newest frame, made
    // once however many pages are at the same point.
    std::shared_ptr<const Bytes> frame_message(ViewFeed& feed, const TileSet& tiles);
    // A screen's view: the grant, with its feed made; nothing, with the
    // reason in `error`, when none can be given.
    std::optional<ViewGrant> join_view(const ViewRequest& request, std::string& error);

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

    // The panel at its own size (kPanelView) and every view joined.
    std::map<ViewId, ViewFeed> feeds;
    std::deque<std::shared_ptr<const Frame>> recent;  // the panel's
    std::uint64_t sound_seen = 0;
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
