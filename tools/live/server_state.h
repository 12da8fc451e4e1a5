// What the parts of the network thread share: the server's state, which its
// sessions reach, the count of connections and, by address, of those that
// have not yet finished their request. Only the network thread touches any
// of it. Its work (listening, accepting, handing out what the simulation
// published, how full it is) is done in server.cpp, above the sessions it
// makes.
#pragma once

#include <array>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <chrono>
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

enum class SocketKind { view, control, audio };
inline constexpr std::size_t kSocketKinds = 3;
// The open sockets of a kind, by client.
using SocketList = std::map<ClientId, std::weak_ptr<SocketSession>>;

// Connections that have not finished their request or upgrade, by address.
class UnfinishedRequests {
  public:
    explicit UnfinishedRequests(std::size_t most) : most_(most) {}
    // False when the address has its fill.
    bool take(const net::ip::address& address) {
        std::size_t& count = counts_[address];
        if (count >= most_) return false;
        ++count;
        return true;
    }
    void give_back(const net::ip::address& address) {
        const auto found = counts_.find(address);
        if (found == counts_.end()) return;
        if (--found->second == 0) counts_.erase(found);
    }

  private:
    std::map<net::ip::address, std::size_t> counts_;
    std::size_t most_;
};

// One connection's place among its address's unfinished ones, held from
// its opening (or the answer before) until its request has arrived.
class UnfinishedSlot {
  public:
    UnfinishedSlot(UnfinishedRequests& requests, net::ip::address address)
        : requests_(&requests), address_(std::move(address)) {}
    UnfinishedSlot(UnfinishedSlot&& other) noexcept
        : requests_(other.requests_), address_(other.address_), held_(other.held_) {
        other.held_ = false;
    }
    UnfinishedSlot(const UnfinishedSlot&) = delete;
    UnfinishedSlot& operator=(const UnfinishedSlot&) = delete;
    ~UnfinishedSlot() { give_back(); }

    bool held() const { return held_; }
    bool take() {
        if (!held_) held_ = requests_->take(address_);
        return held_;
    }
    void give_back() {
        if (held_) requests_->give_back(address_);
        held_ = false;
    }

  private:
    UnfinishedRequests* requests_;
    net::ip::address address_;
    bool held_ = false;
};

struct ServerState {
    ServerState(Exchange& exchange_in, LiveStats& stats_in, const run::PanelFacts& panel_in,
                std::string description_in, run::ExampleScenarios examples_in,
                const ServerOptions& options_in)
        : unfinished(options_in.max_unfinished_per_address),
          exchange(exchange_in),
          stats(stats_in),
          panel(panel_in),
          description(std::move(description_in)),
          examples(std::move(examples_in)),
          options(options_in),
          acceptor(io),
          signals(io),
          accept_retry(io),
          broadcast_timer(io) {}

    void listen();
    void accept();
    void drain();
    void wake() {
        if (wake_pending.exchange(true)) return;
        net::post(io, [this] { drain(); });
    }
    void close_all();
    // The values and state to every control socket, at most every
    // kBroadcastInterval (server.cpp).
    void broadcast();

    SocketList& sockets_of(SocketKind kind) { return sockets[static_cast<std::size_t>(kind)]; }
    const SocketList& sockets_of(SocketKind kind) const {
        return sockets[static_cast<std::size_t>(kind)];
    }

    bool keyed() const { return options.key.has_value(); }
    // WebSockets stop here, leaving connections for requests.
    std::size_t socket_capacity() const;
    std::size_t viewers() const;  // view sockets open
    // Whether `sockets` more WebSockets would go beyond the capacity.
    bool full_for(std::size_t sockets) const;
    // What a page is told when the panel is full.
    std::string full_message() const;

    std::shared_ptr<const Frame> frame_numbered(std::uint32_t number) const {
        for (const auto& frame : recent) {
            if (frame->number == number) return frame;
        }
        return nullptr;
    }

    // A view's frames as the network side holds them: the newest, the tiles
    // it changed, and the messages made from it, by the tiles they hold:
    // screens that keep up all want the one of the tiles it changed, those
    // that fell behind one of a few others.
    struct CachedMessage {
        std::vector<TileRect> rectangles;
        std::shared_ptr<const Bytes> message;
    };
    struct ViewFeed {
        std::shared_ptr<FrameBoard> board;
        std::shared_ptr<const Frame> newest;
        TileSet newest_changed;
        std::shared_ptr<const Bytes> newest_changed_message;  // made when first wanted
        bool fresh = false;  // newest came in the network thread's last drain
        std::uint32_t cached_frame = 0;
        std::deque<CachedMessage> cached;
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
    // The message of the tiles the view's newest frame changed.
    std::shared_ptr<const Bytes> newest_message(ViewFeed& feed);
    // A screen's view: the grant, with its feed made; nothing, with the
    // reason in `error`, when none can be given.
    std::optional<ViewGrant> join_view(const ViewRequest& request, std::string& error);

    // Before the io_context, so it outlives the sessions that go with it.
    UnfinishedRequests unfinished;
    // First of the rest, so it goes last of them: the operations it still
    // holds go with it, and the sessions they hold reach only the counters
    // and the unfinished requests.
    net::io_context io{1};
    Exchange& exchange;
    LiveStats& stats;
    const run::PanelFacts& panel;
    std::string description;
    run::ExampleScenarios examples;
    ServerOptions options;

    tcp::acceptor acceptor;
    tcp::endpoint local;  // where it listens
    net::signal_set signals;
    net::steady_timer accept_retry;  // after a failed accept (out of files)
    net::steady_timer broadcast_timer;
    std::atomic<bool> wake_pending{false};
    bool stopping = false;

    ClientId next_client = 1;
    std::array<SocketList, kSocketKinds> sockets;

    // The newest values and state offered to the control sockets, and when
    // they may be offered next.
    std::uint64_t values_offered = 0;
    std::uint64_t state_offered = 0;
    std::chrono::steady_clock::time_point next_broadcast;
    bool broadcast_waiting = false;  // newer ones wait for the timer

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
