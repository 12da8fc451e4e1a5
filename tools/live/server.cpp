#include "tools/live/server.h"

#include <boost/asio/ip/tcp.hpp>
#include <csignal>

#include "host/host_error.h"
#include "tools/live/http_session.h"
#include "tools/live/listen_address.h"
#include "tools/live/server_state.h"
#include "tools/live/socket_session.h"
#include "tools/live/view_encoding.h"
#include "tools/live/view_layout.h"

namespace live {
namespace {

// Frames kept for /snapshot.png?frame=N.
constexpr std::size_t kRecentFrames = 8;
// Messages of the newest frame kept for pages at different points: those
// that keep up share one, those behind by one frame or more a few others.
constexpr std::size_t kCachedMessages = 16;
// After an accept fails (no file left for the connection), a pause before
// the next, rather than a loop that spins.
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);
// The values and state go to the pages at most this often: the numbers a
// page shows need no more, and each is a message to every page.
constexpr auto kBroadcastInterval = std::chrono::milliseconds(100);

// Calls `act` on each open socket of a kind. Nothing it does removes a
// socket from the list at once (that waits for a completion).
template <typename Act>
void each_open(SocketList& list, Act act) {
    for (const auto& [id, weak] : list) {
        if (auto session = weak.lock(); session && !session->closed()) act(*session);
    }
}

}  // namespace

std::shared_ptr<const Bytes> ServerState::frame_message(ViewFeed& fed, const TileSet& tiles) {
    std::vector<TileRect> rectangles = tiles.rectangles();
    const Frame& newest = *fed.newest;
    if (fed.cached_frame != newest.number) fed.cached.clear();
    fed.cached_frame = newest.number;
    for (const CachedMessage& kept : fed.cached) {
        if (kept.rectangles == rectangles) return kept.message;
    }
    // Timed here alone: the clock is a system call, and a message found
    // above costs next to nothing.
    const std::uint64_t cpu_start = thread_cpu_ns();
    stats.frame_encodings++;
    auto message =
        std::make_shared<const Bytes>(encode_frame(newest.canvas, newest.number, rectangles));
    stats.frame_send_cpu_ns += thread_cpu_ns() - cpu_start;
    fed.cached.push_front(CachedMessage{.rectangles = std::move(rectangles), .message = message});
    if (fed.cached.size() > kCachedMessages) fed.cached.pop_back();
    return message;
}

std::shared_ptr<const Bytes> ServerState::newest_message(ViewFeed& feed) {
    if (!feed.newest_changed_message) {
        feed.newest_changed_message = frame_message(feed, feed.newest_changed);
    }
    return feed.newest_changed_message;
}

std::size_t ServerState::socket_capacity() const {
    return options.max_connections > options.kept_for_requests
               ? options.max_connections - options.kept_for_requests
               : options.max_connections / 2;
}

std::size_t ServerState::viewers() const {
    std::size_t count = 0;
    for (const auto& [id, weak] : sockets_of(SocketKind::view)) {
        const auto session = weak.lock();
        if (session && !session->closed()) ++count;
    }
    return count;
}

bool ServerState::full_for(std::size_t wanted) const {
    return stats.websockets.load() + wanted > socket_capacity();
}

std::string ServerState::full_message() const {
    return "the panel has " + std::to_string(viewers()) + " viewers, the most it takes";
}

ServerState::ViewFeed* ServerState::feed(ViewId view) {
    const auto found = feeds.find(view);
    return found == feeds.end() ? nullptr : &found->second;
}

std::optional<ViewGrant> ServerState::join_view(const ViewRequest& request, std::string& error) {
    const ViewLayout layout = lay_out_view(panel, request);
    const std::size_t pixels = static_cast<std::size_t>(layout.canvas.width) * layout.canvas.height;
    std::optional<ViewGrant> grant = exchange.views.join(request, pixels, error);
    if (!grant) {
        stats.views_refused++;
        return std::nullopt;
    }
    if (grant->nearest) stats.views_nearest++;
    ViewFeed& joined = feeds[grant->id];
    if (!joined.board) {
        joined.board = grant->board;
        joined.newest = grant->board->newest();
    }
    return grant;
}

void ServerState::listen() {
    const net::ip::address address = resolve_bind(options.bind);
    const std::string where = options.bind + ":" + std::to_string(options.port);
    if (!served_without_key(address) && !keyed()) {
        throw host::Error("cannot listen on " + where +
                          " without a key: only 127.0.0.1 and ::1 "
                          "are served without one");
    }
    boost::system::error_code error;
    const tcp::endpoint endpoint(address, options.port);
    acceptor.open(endpoint.protocol(), error);
    if (!error) acceptor.set_option(net::socket_base::reuse_address(true), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(net::socket_base::max_listen_connections, error);
    if (error) throw host::Error("cannot listen on " + where + ": " + error.message());
    local = acceptor.local_endpoint();
}

void ServerState::accept() {
    acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
        if (stopping || error == net::error::operation_aborted) return;
        if (error) {
            accept_retry.expires_after(kAcceptRetry);
            accept_retry.async_wait([this](beast::error_code waited) {
                if (!waited && !stopping) accept();
            });
            return;
        }
        beast::error_code ignored;
        const tcp::endpoint peer = socket.remote_endpoint(ignored);
        UnfinishedSlot slot(unfinished, peer.address());
        // Too many in all, or too many from one address saying nothing yet.
        if (ignored || stats.connections.load() >= options.max_connections || !slot.take()) {
            stats.refused_connections++;
            socket.close(ignored);
        } else {
            // Every message goes out as it is written: without this, a
            // small frame message waits for the page's acknowledgement of
            // the last (Nagle's algorithm against delayed ACKs, up to 40 ms
            // on Linux).
            socket.set_option(tcp::no_delay(true), ignored);
            serve_http(std::move(socket), this, std::move(slot));
        }
        accept();
    });
}

void ServerState::drain() {
    wake_pending = false;
    if (stopping) return;
    // The boards first: each view's newest frame, marked fresh when new.
    bool any_fresh = false;
    for (auto found = feeds.begin(); found != feeds.end();) {
        // A view no screen shows any more goes.
        if (found->first != kPanelView && !exchange.views.drawn(found->first)) {
            found = feeds.erase(found);
            continue;
        }
        const ViewId view = found->first;
        ViewFeed& fed = found->second;
        ++found;
        std::shared_ptr<const Frame> frame;
        TileSet changed;
        fed.fresh = fed.board->take(frame, changed);
        if (!fed.fresh) continue;
        any_fresh = true;
        fed.newest = frame;
        fed.newest_changed = std::move(changed);
        fed.newest_changed_message = nullptr;
        if (view == kPanelView) {
            recent.push_back(frame);
            while (recent.size() > kRecentFrames) recent.pop_front();
        }
    }
    // Each view socket told of its view's new frame, in one pass.
    if (any_fresh) {
        each_open(sockets_of(SocketKind::view), [&](SocketSession& session) {
            if (ViewFeed* fed = feed(session.view()); fed && fed->fresh) {
                session.frame_changed(fed->newest_changed);
            }
        });
    }
    SocketList& controls = sockets_of(SocketKind::control);
    for (Outbound& reply : exchange.replies.take_all()) {
        const auto found = controls.find(reply.client);
        if (found == controls.end()) continue;
        if (auto session = found->second.lock()) session->send_text(std::move(reply.text));
    }
    broadcast();
    const std::vector<SoundChunk> chunks = exchange.sound.after(sound_seen);
    if (!chunks.empty()) {
        each_open(sockets_of(SocketKind::audio), [&](SocketSession& session) {
            for (const SoundChunk& chunk : chunks) session.sound(chunk.message);
        });
    }
}

void ServerState::broadcast() {
    const bool values_newer = exchange.values.newer_than(values_offered).has_value();
    const bool state_newer = exchange.state.newer_than(state_offered).has_value();
    if (!values_newer && !state_newer && !broadcast_waiting) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < next_broadcast) {
        if (!broadcast_waiting) {
            broadcast_waiting = true;
            broadcast_timer.expires_at(next_broadcast);
            broadcast_timer.async_wait([this](beast::error_code error) {
                if (!error && !stopping) broadcast();
            });
        }
        return;
    }
    broadcast_waiting = false;
    next_broadcast = now + kBroadcastInterval;
    each_open(sockets_of(SocketKind::control),
              [](SocketSession& session) { session.offer_broadcasts(); });
}

void ServerState::close_all() {
    stopping = true;
    beast::error_code ignored;
    acceptor.close(ignored);
    signals.cancel(ignored);
    accept_retry.cancel();
    broadcast_timer.cancel();
    for (SocketList& list : sockets) {
        for (const auto& [id, weak] : list) {
            if (auto session = weak.lock()) session->close();
        }
        list.clear();
    }
    io.stop();
}

Server::Server(Exchange& exchange, LiveStats& stats, const run::PanelFacts& panel,
               std::string description, run::ExampleScenarios examples,
               const ServerOptions& options)
    : state_(std::make_shared<ServerState>(exchange, stats, panel, std::move(description),
                                           std::move(examples), options)) {
    state_->listen();
    // The panel's own board, held by the exchange.
    state_->feeds[kPanelView] = ServerState::ViewFeed{
        .board = std::shared_ptr<FrameBoard>(std::shared_ptr<void>(), &exchange.frames),
        .newest = exchange.frames.newest(),
        .cached = {}};
    std::weak_ptr<ServerState> weak = state_;
    exchange.wake_network = [weak] {
        if (auto impl = weak.lock()) impl->wake();
    };
}

Server::~Server() {
    state_->exchange.wake_network = nullptr;
    // run() has returned (or never ran): close what is open and let the
    // aborted operations finish, so every session goes before the server.
    state_->close_all();
    state_->io.restart();
    state_->io.poll();
}

unsigned short Server::port() const {
    return state_->local.port();
}

std::string Server::url() const {
    return page_address(state_->local.address(), port());
}

std::vector<std::string> Server::page_urls() const {
    std::vector<std::string> urls = page_addresses(state_->local.address(), port());
    if (state_->keyed()) {
        for (std::string& url : urls) url += "?key=" + *state_->options.key;
    }
    return urls;
}

void Server::run() {
    if (state_->options.stop_on_signals) {
        state_->signals.add(SIGINT);
        state_->signals.add(SIGTERM);
        state_->signals.async_wait([impl = state_.get()](beast::error_code error, int) {
            if (!error) impl->close_all();
        });
    }
    state_->accept();
    state_->wake();  // anything published before the loop began
    state_->io.run();
}

void Server::stop() {
    net::post(state_->io, [impl = state_.get()] { impl->close_all(); });
}

}  // namespace live
