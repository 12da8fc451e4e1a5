#include "tools/live/server.h"

#include <boost/asio/ip/tcp.hpp>
#include <csignal>

#include "host/host_error.h"
#include "tools/live/http_session.h"
#include "tools/live/server_state.h"
#include "tools/live/socket_session.h"
#include "tools/live/view_encoding.h"

namespace live {
namespace {

// Frames kept for /snapshot.png?frame=N.
constexpr std::size_t kRecentFrames = 8;

}  // namespace

std::shared_ptr<const Bytes> ServerState::frame_message(const TileSet& tiles) {
    std::vector<TileRect> rectangles = tiles.rectangles();
    if (cached.message && cached.frame == newest->number && cached.rectangles == rectangles) {
        return cached.message;
    }
    cached.frame = newest->number;
    cached.message =
        std::make_shared<const Bytes>(encode_frame(newest->canvas, newest->number, rectangles));
    cached.rectangles = std::move(rectangles);
    return cached.message;
}

void ServerState::listen() {
    boost::system::error_code error;
    const net::ip::address address = net::ip::make_address(options.bind, error);
    const std::string where = options.bind + ":" + std::to_string(options.port);
    if (error) throw host::Error("cannot listen on " + where + ": not an address");
    const tcp::endpoint endpoint(address, options.port);
    acceptor.open(endpoint.protocol(), error);
    if (!error) acceptor.set_option(net::socket_base::reuse_address(true), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(net::socket_base::max_listen_connections, error);
    if (error) throw host::Error("cannot listen on " + where + ": " + error.message());
}

void ServerState::accept() {
    acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
        if (stopping) return;
        if (!error) {
            if (stats.connections.load() >= options.max_connections) {
                stats.refused_connections++;
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                // Every message goes out as it is written: without this, a
                // small frame message waits for the page's acknowledgement
                // of the last (Nagle's algorithm against delayed ACKs, up to
                // 40 ms on Linux).
                beast::error_code ignored;
                socket.set_option(tcp::no_delay(true), ignored);
                serve_http(std::move(socket), this);
            }
        }
        accept();
    });
}

void ServerState::drain() {
    wake_pending = false;
    if (stopping) return;
    std::vector<std::shared_ptr<SocketSession>> live;
    for (const auto& [id, weak] : sockets) {
        if (auto session = weak.lock(); session && !session->closed()) live.push_back(session);
    }

    std::shared_ptr<const Frame> frame;
    TileSet changed;
    if (exchange.frames.take(frame, changed)) {
        newest = frame;
        recent.push_back(frame);
        while (recent.size() > kRecentFrames) recent.pop_front();
        for (const auto& session : live) {
            if (session->kind() == SocketKind::view) session->frame_changed(changed);
        }
    }
    for (Outbound& reply : exchange.replies.take_all()) {
        const auto found = sockets.find(reply.client);
        if (found == sockets.end()) continue;
        if (auto session = found->second.lock()) session->send_text(std::move(reply.text));
    }
    const std::vector<SoundChunk> chunks = exchange.sound.after(sound_seen);
    for (const auto& session : live) {
        if (session->kind() == SocketKind::control) session->offer_broadcasts();
        if (session->kind() == SocketKind::audio) {
            for (const SoundChunk& chunk : chunks) session->sound(chunk.message);
        }
    }
}

void ServerState::close_all() {
    stopping = true;
    beast::error_code ignored;
    acceptor.close(ignored);
    signals.cancel(ignored);
    for (const auto& [id, weak] : sockets) {
        if (auto session = weak.lock()) session->close();
    }
    sockets.clear();
    io.stop();
}

Server::Server(Exchange& exchange, LiveStats& stats, const run::PanelFacts& panel,
               std::string description, run::ExampleScenarios examples,
               const ServerOptions& options)
    : state_(std::make_shared<ServerState>(exchange, stats, panel, std::move(description),
                                           std::move(examples), options)) {
    state_->listen();
    state_->newest = exchange.frames.newest();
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
    return state_->acceptor.local_endpoint().port();
}

std::string Server::url() const {
    const net::ip::address address = state_->acceptor.local_endpoint().address();
    const std::string host =
        address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
    return "http://" + host + ":" + std::to_string(port()) + "/";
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
