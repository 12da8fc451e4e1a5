#include "server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <charconv>
#include <chrono>
#include <csignal>
#include <deque>
#include <map>
#include <variant>

#include "embedded_files.h"
#include "host/host_error.h"
#include "origin_rules.h"
#include "png_memory.h"
#include "view_encoding.h"

namespace live {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

constexpr auto kHttpTimeout = std::chrono::seconds(30);
constexpr std::size_t kHttpHeaderLimit = 8 * 1024;
constexpr std::size_t kHttpBodyLimit = 4 * 1024;
// A message larger than a socket's own cap is answered with an error; one
// this many times larger closes the socket unread.
constexpr std::size_t kHardCapFactor = 8;
// Frames sent and not yet acknowledged.
constexpr std::size_t kMaxFramesInFlight = 2;
// A control socket whose page has not taken this much is closed.
constexpr std::size_t kMaxControlQueueBytes = 1024 * 1024;
// Values and state go out only while less than this waits.
constexpr std::size_t kBroadcastQueueBytes = 64 * 1024;
// Sound waiting beyond this many chunks (about a third of a second) is let
// go, oldest first.
constexpr std::size_t kMaxQueuedSoundChunks = 16;
// Frames kept for /snapshot.png?frame=N.
constexpr std::size_t kRecentFrames = 8;

const char* content_type_of(std::string_view name) {
    if (name.ends_with(".html")) return "text/html; charset=utf-8";
    if (name.ends_with(".js")) return "text/javascript; charset=utf-8";
    if (name.ends_with(".css")) return "text/css; charset=utf-8";
    if (name.ends_with(".txt")) return "text/plain; charset=utf-8";
    if (name.ends_with(".json")) return "application/json";
    if (name.ends_with(".png")) return "image/png";
    return "application/octet-stream";
}

using Bytes = std::vector<std::uint8_t>;

struct Outgoing {
    std::shared_ptr<const Bytes> binary;
    std::shared_ptr<const std::string> text;
    std::size_t size() const { return binary ? binary->size() : text->size(); }
};

enum class SocketKind { view, control, audio };

}  // namespace

class WsSession;

struct Server::Impl {
    Impl(Exchange& exchange_in, LiveStats& stats_in, const PanelFacts& panel_in,
         std::string description_in, ExampleScenarios examples_in, const ServerOptions& options_in)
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
    const PanelFacts& panel;
    std::string description;
    ExampleScenarios examples;
    ServerOptions options;

    tcp::acceptor acceptor;
    net::signal_set signals;
    std::atomic<bool> wake_pending{false};
    bool stopping = false;

    ClientId next_client = 1;
    std::map<ClientId, std::weak_ptr<WsSession>> sockets;

    std::shared_ptr<const Frame> newest;
    std::deque<std::shared_ptr<const Frame>> recent;
    std::uint64_t sound_seen = 0;

    struct CachedMessage {
        std::uint32_t frame = 0;
        std::vector<TileRect> rectangles;
        std::shared_ptr<const Bytes> message;
    } cached;
};

namespace {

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

}  // namespace

// A WebSocket of one of the three kinds, with its bounded outgoing queue.
class WsSession : public std::enable_shared_from_this<WsSession> {
  public:
    WsSession(tcp::socket&& socket, Server::Impl* server, SocketKind kind, ConnectionSlot slot)
        : ws_(std::move(socket)),
          server_(server),
          kind_(kind),
          slot_(std::move(slot)),
          id_(server_->next_client++) {}

    ~WsSession() {
        server_->stats.queued_bytes -= queued_bytes_;
        if (accepted_) server_->stats.websockets--;
    }

    void accept(http::request<http::string_body> request) {
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        ws_.set_option(websocket::stream_base::decorator([](websocket::response_type& response) {
            response.set(http::field::server, "gaugeview");
        }));
        ws_.read_message_max(cap() * kHardCapFactor);
        ws_.async_accept(request, [self = shared_from_this()](beast::error_code error) {
            if (error) return;
            self->accepted_ = true;
            self->server_->stats.websockets++;
            self->server_->sockets[self->id_] = self;
            self->opened();
            self->read();
        });
    }

    SocketKind kind() const { return kind_; }
    ClientId id() const { return id_; }
    bool closed() const { return closed_; }

    void send_text(std::string text) {
        send(Outgoing{.binary = nullptr,
                      .text = std::make_shared<const std::string>(std::move(text))});
    }
    void send(Outgoing outgoing) {
        if (closed_) return;
        queued_bytes_ += outgoing.size();
        server_->stats.queued_bytes += outgoing.size();
        queue_.push_back(std::move(outgoing));
        if (kind_ == SocketKind::control && queued_bytes_ > kMaxControlQueueBytes) {
            // The page stopped reading: let it go rather than hold more.
            close();
            return;
        }
        if (!writing_) write();
    }

    // The view: the tiles changed in a newer frame.
    void frame_changed(const TileSet& changed) {
        if (dirty_.size() != changed.size()) {
            dirty_ = TileSet(server_->panel.size.width, server_->panel.size.height);
            dirty_.mark_all();
        } else {
            dirty_.add(changed);
        }
        send_frame();
    }

    // The control socket: the values and state, when newer and the page keeps up.
    void offer_broadcasts() {
        if (closed_ || queued_bytes_ >= kBroadcastQueueBytes) return;
        if (auto text = server_->exchange.state.newer_than(state_seen_)) {
            send(Outgoing{.binary = nullptr, .text = *text});
        }
        if (auto text = server_->exchange.values.newer_than(values_seen_)) {
            send(Outgoing{.binary = nullptr, .text = *text});
        }
    }

    // The audio socket: a chunk of the mix.
    void sound(std::shared_ptr<const Bytes> chunk) {
        if (closed_) return;
        // Drop the oldest chunks that are not being written.
        while (queue_.size() >= kMaxQueuedSoundChunks && queue_.size() > 1) {
            const auto oldest = queue_.begin() + (writing_ ? 1 : 0);
            queued_bytes_ -= oldest->size();
            server_->stats.queued_bytes -= oldest->size();
            queue_.erase(oldest);
            server_->stats.sound_chunks_dropped++;
        }
        server_->stats.sound_bytes += chunk->size();
        send(Outgoing{.binary = std::move(chunk), .text = nullptr});
    }

    void close() {
        if (closed_) return;
        closed_ = true;
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws_).close();
    }

  private:
    std::size_t cap() const {
        return kind_ == SocketKind::control ? kMaxControlMessageBytes : kMaxSmallMessageBytes;
    }

    void opened() {
        switch (kind_) {
            case SocketKind::view:
                // Everything: a full frame first.
                dirty_ = TileSet(server_->panel.size.width, server_->panel.size.height);
                dirty_.mark_all();
                send_frame();
                break;
            case SocketKind::control:
                offer_broadcasts();
                break;
            case SocketKind::audio:
                break;
        }
    }

    void read() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) {
                self->closed_ = true;
                self->server_->sockets.erase(self->id_);
                return;
            }
            const bool binary = self->ws_.got_binary();
            std::string text = beast::buffers_to_string(self->buffer_.data());
            self->buffer_.consume(self->buffer_.size());
            self->message(text, binary);
            if (!self->closed_) self->read();
        });
    }

    void refuse(const std::optional<std::uint64_t>& id, const std::string& why) {
        server_->stats.refused_messages++;
        send_text(error_reply(id, why));
    }

    void message(const std::string& text, bool binary) {
        if (binary) return refuse(std::nullopt, "messages are JSON text");
        if (text.size() > cap()) {
            return refuse(std::nullopt, "message larger than " + std::to_string(cap()) + " bytes");
        }
        switch (kind_) {
            case SocketKind::view: {
                std::string error;
                const auto frame = parse_view_ack(text, error);
                if (!frame) return refuse(std::nullopt, error);
                if (in_flight_.empty() || *frame < in_flight_.front() ||
                    *frame > in_flight_.back()) {
                    return refuse(std::nullopt,
                                  "frame " + std::to_string(*frame) + " is not awaiting an ack");
                }
                while (!in_flight_.empty() && in_flight_.front() <= *frame) in_flight_.pop_front();
                send_frame();
                return;
            }
            case SocketKind::audio:
                return refuse(std::nullopt, "the audio socket takes no messages");
            case SocketKind::control: {
                ParsedMessage parsed =
                    parse_control_message(text, server_->panel, server_->examples);
                if (!parsed.command) return refuse(parsed.id, parsed.error);
                if (!server_->exchange.commands.push(Inbound{
                        .client = id_, .id = parsed.id, .command = std::move(*parsed.command)})) {
                    return refuse(parsed.id, "the panel is busy; send it again");
                }
                server_->exchange.command_arrived();
                return;
            }
        }
    }

    void send_frame() {
        if (closed_ || dirty_.empty() || in_flight_.size() >= kMaxFramesInFlight ||
            !server_->newest) {
            return;
        }
        const std::uint64_t cpu_start = thread_cpu_ns();
        const std::shared_ptr<const Frame>& frame = server_->newest;
        if (!in_flight_.empty() && frame->number == in_flight_.back()) return;
        std::shared_ptr<const Bytes> message = server_->frame_message(dirty_);
        if (sent_any_ && frame->number > last_sent_ + 1) server_->stats.frames_skipped++;
        dirty_.clear();
        in_flight_.push_back(frame->number);
        last_sent_ = frame->number;
        sent_any_ = true;
        server_->stats.frame_messages++;
        server_->stats.frame_bytes += message->size();
        server_->stats.full_frame_bytes += static_cast<std::uint64_t>(frame->canvas.width) *
                                           frame->canvas.height * kBytesPerSentPixel;
        send(Outgoing{.binary = std::move(message), .text = nullptr});
        server_->stats.frame_send_cpu_ns += thread_cpu_ns() - cpu_start;
    }

    void write() {
        writing_ = true;
        const Outgoing& next = queue_.front();
        ws_.binary(next.binary != nullptr);
        const net::const_buffer buffer =
            next.binary ? net::buffer(*next.binary) : net::buffer(*next.text);
        ws_.async_write(buffer, [self = shared_from_this()](beast::error_code error, std::size_t) {
            self->written(error);
        });
    }

    void written(beast::error_code error) {
        writing_ = false;
        if (error) {
            closed_ = true;
            server_->sockets.erase(id_);
            return;
        }
        const std::size_t size = queue_.front().size();
        queued_bytes_ -= size;
        server_->stats.queued_bytes -= size;
        if (kind_ == SocketKind::control) server_->stats.control_bytes += size;
        queue_.pop_front();
        // One write at a time: offering the broadcasts may already start the next.
        if (kind_ == SocketKind::control) offer_broadcasts();
        if (!writing_ && !queue_.empty() && !closed_) write();
    }

    websocket::stream<beast::tcp_stream> ws_;
    Server::Impl* server_;
    SocketKind kind_;
    ConnectionSlot slot_;
    ClientId id_;
    beast::flat_buffer buffer_;
    std::deque<Outgoing> queue_;
    std::size_t queued_bytes_ = 0;
    bool writing_ = false;
    bool closed_ = false;
    bool accepted_ = false;
    // The view.
    TileSet dirty_;
    std::deque<std::uint32_t> in_flight_;
    std::uint32_t last_sent_ = 0;
    bool sent_any_ = false;
    // The control socket.
    std::uint64_t values_seen_ = 0;
    std::uint64_t state_seen_ = 0;
};

namespace {

// One HTTP connection: requests for the page and its data, or the upgrade
// to one of the sockets.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    HttpSession(tcp::socket&& socket, Server::Impl* server)
        : stream_(std::move(socket)), server_(server), slot_(server_->stats) {}

    void read() {
        parser_.emplace();
        parser_->header_limit(kHttpHeaderLimit);
        parser_->body_limit(kHttpBodyLimit);
        stream_.expires_after(kHttpTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code error, std::size_t) {
                             self->request_read(error);
                         });
    }

  private:
    using Request = http::request<http::string_body>;

    void request_read(beast::error_code error) {
        if (error) {
            beast::error_code ignored;
            stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
            return;
        }
        Request request = parser_->release();
        const std::string host(request[http::field::host]);
        if (!host_allowed(host, server_->acceptor.local_endpoint().port())) {
            return respond(request, http::status::forbidden,
                           "gaugeview: this server answers only to its address or localhost\n",
                           "text/plain; charset=utf-8");
        }
        if (websocket::is_upgrade(request)) return upgrade(std::move(request), host);
        if (request.method() != http::verb::get && request.method() != http::verb::head) {
            return respond(request, http::status::method_not_allowed, "only GET\n",
                           "text/plain; charset=utf-8");
        }
        route(request);
    }

    void upgrade(Request request, const std::string& host) {
        const std::string target(request.target());
        SocketKind kind;
        if (target == "/view") {
            kind = SocketKind::view;
        } else if (target == "/control") {
            kind = SocketKind::control;
        } else if (target == "/audio") {
            kind = SocketKind::audio;
        } else {
            return respond(request, http::status::not_found, "no such socket\n",
                           "text/plain; charset=utf-8");
        }
        if (!origin_allowed(std::string(request[http::field::origin]), host)) {
            server_->stats.refused_connections++;
            return respond(request, http::status::forbidden,
                           "gaugeview: sockets are for this server's own page\n",
                           "text/plain; charset=utf-8");
        }
        stream_.expires_never();
        auto session =
            std::make_shared<WsSession>(stream_.release_socket(), server_, kind, std::move(slot_));
        session->accept(std::move(request));
    }

    void route(const Request& request) {
        const std::string target_text(request.target());
        const std::string_view target = target_text;
        const auto question = target.find('?');
        const std::string_view path = target.substr(0, question);
        const std::string_view query =
            question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
        if (path == "/panel.json") {
            return respond(request, http::status::ok, server_->description, "application/json");
        }
        if (path == "/stats.json") {
            return respond(request, http::status::ok, server_->stats.json(), "application/json");
        }
        if (path == "/snapshot.png") return snapshot(request, query);
        const std::string_view name = path == "/" ? std::string_view("index.html") : path.substr(1);
        for (const EmbeddedFile& file : page_files()) {
            if (file.name == name) {
                return respond(request, http::status::ok, std::string(file.bytes),
                               content_type_of(name));
            }
        }
        respond(request, http::status::not_found, "not found\n", "text/plain; charset=utf-8");
    }

    void snapshot(const Request& request, std::string_view query) {
        std::shared_ptr<const Frame> frame = server_->newest;
        if (query.starts_with("frame=")) {
            std::uint32_t number = 0;
            const std::string_view text = query.substr(6);
            const auto [end, problem] =
                std::from_chars(text.data(), text.data() + text.size(), number);
            if (problem != std::errc() || end != text.data() + text.size()) {
                return respond(request, http::status::bad_request, "bad frame number\n",
                               "text/plain; charset=utf-8");
            }
            frame = server_->frame_numbered(number);
            if (!frame) {
                return respond(request, http::status::not_found,
                               "frame " + std::string(text) + " is not kept\n",
                               "text/plain; charset=utf-8");
            }
        }
        if (!frame) {
            return respond(request, http::status::service_unavailable, "no frame yet\n",
                           "text/plain; charset=utf-8");
        }
        const Bytes png = png_bytes(frame->canvas);
        respond(request, http::status::ok, std::string(png.begin(), png.end()), "image/png",
                frame->number);
    }

    void respond(const Request& request, http::status status, std::string body,
                 const char* content_type, std::optional<std::uint32_t> frame = std::nullopt) {
        auto response =
            std::make_shared<http::response<http::string_body>>(status, request.version());
        response->set(http::field::server, "gaugeview");
        response->set(http::field::content_type, content_type);
        response->set(http::field::cache_control, "no-store");
        response->set("X-Content-Type-Options", "nosniff");
        response->set("X-Frame-Options", "DENY");
        response->set("Referrer-Policy", "no-referrer");
        response->set("Content-Security-Policy",
                      "default-src 'self'; connect-src 'self'; img-src 'self' blob: data:; "
                      "style-src 'self'; script-src 'self'; frame-ancestors 'none'");
        if (frame) response->set("X-Frame-Number", std::to_string(*frame));
        response->keep_alive(request.keep_alive());
        if (request.method() == http::verb::head) {
            response->content_length(body.size());
        } else {
            response->body() = std::move(body);
            response->prepare_payload();
        }
        http::async_write(
            stream_, *response,
            [self = shared_from_this(), response](beast::error_code error, std::size_t) {
                if (error || !response->keep_alive()) {
                    beast::error_code ignored;
                    self->stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
                    return;
                }
                self->read();
            });
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    Server::Impl* server_;
    ConnectionSlot slot_;
};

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
                std::make_shared<HttpSession>(std::move(socket), this)->read();
            }
        }
        accept();
    });
}

void Server::Impl::drain() {
    wake_pending = false;
    if (stopping) return;
    std::vector<std::shared_ptr<WsSession>> live;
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
