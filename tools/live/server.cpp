#include "server.h"

#include <boost/asio/ip/tcp.hpp>
#include <csignal>

#include "host/host_error.h"
#include "http_session.h"
#include "server_impl.h"
#include "socket_session.h"
#include "view_encoding.h"

namespace live {
namespace {

// Frames kept for /snapshot.png?frame=N.
constexpr std::size_t kRecentFrames = 8;

}  // namespace

std::shared_ptr<const Bytes> Server::Impl::frame_message(const TileSet& tiles) {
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

void Server::Impl::listen() {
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

void Server::Impl::accept() {
    acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
        if (stopping) return;
        if (!error) {
            if (stats.connections.load() >= options.max_connections) {
                stats.refused_connections++;
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                serve_http(std::move(socket), this);
            }
        }
        accept();
    });
}

void Server::Impl::drain() {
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

void Server::Impl::close_all() {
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

Server::Server(Exchange& exchange, LiveStats& stats, const PanelFacts& panel,
               std::string description, ExampleScenarios examples, const ServerOptions& options)
    : impl_(std::make_shared<Impl>(exchange, stats, panel, std::move(description),
                                   std::move(examples), options)) {
    impl_->listen();
    impl_->newest = exchange.frames.newest();
    std::weak_ptr<Impl> weak = impl_;
    exchange.wake_network = [weak] {
        if (auto impl = weak.lock()) impl->wake();
    };
}

Server::~Server() {
    impl_->exchange.wake_network = nullptr;
    // run() has returned (or never ran): close what is open and let the
    // aborted operations finish, so every session goes before the server.
    impl_->close_all();
    impl_->io.restart();
    impl_->io.poll();
}

unsigned short Server::port() const {
    return impl_->acceptor.local_endpoint().port();
}

std::string Server::url() const {
    const net::ip::address address = impl_->acceptor.local_endpoint().address();
    const std::string host =
        address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
    return "http://" + host + ":" + std::to_string(port()) + "/";
}

void Server::run() {
    if (impl_->options.stop_on_signals) {
        impl_->signals.add(SIGINT);
        impl_->signals.add(SIGTERM);
        impl_->signals.async_wait([impl = impl_.get()](beast::error_code error, int) {
            if (!error) impl->close_all();
        });
    }
    impl_->accept();
    impl_->wake();  // anything published before the loop began
    impl_->io.run();
}

void Server::stop() {
    net::post(impl_->io, [impl = impl_.get()] { impl->close_all(); });
}

}  // namespace live
