#include "tools/live/socket_session.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>

#include "tools/live/live_stats.h"
#include "tools/live/simulation.h"
#include "tools/live/view_encoding.h"
#include "tools/live/view_layout.h"
#include "tools/live/view_request.h"
#include "tools/live/wire_format.h"

namespace live {
namespace {

namespace http = beast::http;
namespace websocket = beast::websocket;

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
// The view and audio sockets answer only bad messages; a page that keeps
// sending them and reads none is let go once this much of them waits.
constexpr std::size_t kMaxQueuedReplyBytes = 64 * 1024;

// A page gone without a word (its machine off, its network gone) is found
// by the kernel: probes after this long without traffic, this often, this
// many unanswered; and data sent it unacknowledged this long.
constexpr int kKeepAliveIdleSeconds = 60;
constexpr int kKeepAliveIntervalSeconds = 10;
constexpr int kKeepAliveProbes = 6;
constexpr unsigned kUnacknowledgedMilliseconds = 120000;

void keep_alive(tcp::socket& socket) {
    beast::error_code ignored;
    socket.set_option(net::socket_base::keep_alive(true), ignored);
    const int native = socket.native_handle();
    setsockopt(native, IPPROTO_TCP, TCP_KEEPIDLE, &kKeepAliveIdleSeconds, sizeof(int));
    setsockopt(native, IPPROTO_TCP, TCP_KEEPINTVL, &kKeepAliveIntervalSeconds, sizeof(int));
    setsockopt(native, IPPROTO_TCP, TCP_KEEPCNT, &kKeepAliveProbes, sizeof(int));
    setsockopt(native, IPPROTO_TCP, TCP_USER_TIMEOUT, &kUnacknowledgedMilliseconds,
               sizeof(unsigned));
}

// A frame message with every tile, raw.
std::size_t largest_frame_message(const host::Size& panel) {
    const std::size_t columns = (panel.width + kTileSize - 1) / kTileSize;
    const std::size_t rows = (panel.height + kTileSize - 1) / kTileSize;
    return kFrameHeaderBytes + kRectangleBytes * columns * rows +
           kBytesPerSentPixel * static_cast<std::size_t>(panel.width) * panel.height;
}

std::size_t sound_message_bytes() {
    return kSoundHeaderBytes + sizeof(std::int16_t) * kSoundFormat.channels *
                                   static_cast<std::size_t>(kSoundFormat.chunk_frames);
}

}  // namespace

std::size_t queue_bound(SocketKind kind, const host::Size& panel) {
    switch (kind) {
        case SocketKind::view:
            return kMaxFramesInFlight * largest_frame_message(panel) + kMaxQueuedReplyBytes;
        case SocketKind::audio:
            return kMaxQueuedSoundChunks * sound_message_bytes() + kMaxQueuedReplyBytes;
        case SocketKind::control:
            break;
    }
    return kMaxControlQueueBytes;
}

SocketSession::SocketSession(tcp::socket&& socket, ServerState* server, SocketKind kind,
                             ConnectionSlot slot, std::string view_query)
    : ws_(std::move(socket)),
      server_(server),
      kind_(kind),
      slot_(std::move(slot)),
      id_(server_->next_client++),
      queue_bound_(queue_bound(kind, server->panel.size)),
      view_query_(std::move(view_query)) {}

SocketSession::~SocketSession() {
    server_->stats.queued_bytes -= queued_bytes_;
    if (accepted_) server_->stats.websockets--;
    if (joined_ != nullptr) joined_->leave(view_);
}

void SocketSession::accept(http::request<http::string_body> request) {
    // The handshake has Beast's time limit; once open, a socket keeps no
    // timer (one reset at every message costs more than all else a message
    // does): the kernel's keepalive finds a page that went without a word.
    websocket::stream_base::timeout limits =
        websocket::stream_base::timeout::suggested(beast::role_type::server);
    limits.idle_timeout = websocket::stream_base::none();
    limits.keep_alive_pings = false;
    ws_.set_option(limits);
    // A message goes out whole, in one write, not cut into 4 KiB frames.
    ws_.auto_fragment(false);
    keep_alive(beast::get_lowest_layer(ws_).socket());
    ws_.set_option(websocket::stream_base::decorator([](websocket::response_type& response) {
        response.set(http::field::server, "gaugeview");
    }));
    ws_.read_message_max(cap() * kHardCapFactor);
    ws_.async_accept(request, [self = shared_from_this()](beast::error_code error) {
        if (error) return;
        self->accepted_ = true;
        self->server_->stats.websockets++;
        self->server_->sockets_of(self->kind_)[self->id_] = self;
        self->opened();
        self->read();
    });
}

void SocketSession::send_text(std::string text) {
    send(Outgoing{.binary = nullptr, .text = std::make_shared<const std::string>(std::move(text))});
}
void SocketSession::send(Outgoing outgoing) {
    if (closed_) return;
    const std::size_t size = outgoing.size();
    const bool reply = kind_ != SocketKind::control && outgoing.text;
    if (queued_bytes_ + size > queue_bound_ ||
        (reply && reply_bytes_ + size > kMaxQueuedReplyBytes)) {
        // The page stopped reading: let it go rather than hold more.
        close();
        return;
    }
    if (reply) reply_bytes_ += size;
    queued_bytes_ += size;
    server_->stats.queued_bytes += size;
    if (queued_bytes_ > server_->stats.socket_queue_peak.load()) {
        server_->stats.socket_queue_peak = queued_bytes_;
    }
    queue_.push_back(std::move(outgoing));
    if (!writing_) write();
}

// The view: the tiles changed in a newer frame.
void SocketSession::frame_changed(const TileSet& changed) {
    dirty_is_newest_ = false;
    if (dirty_.size() != changed.size()) {
        dirty_ = TileSet(view_size_.width, view_size_.height);
        dirty_.mark_all();
    } else if (dirty_.empty()) {
        // A page that keeps up wants just what the newest frame changed,
        // the message every such page shares.
        dirty_ = changed;
        dirty_is_newest_ = true;
    } else {
        dirty_.add(changed);
    }
    send_frame();
}

// The control socket: the values and state, when newer and the page keeps up.
void SocketSession::offer_broadcasts() {
    if (closed_ || queued_bytes_ >= kBroadcastQueueBytes) return;
    if (auto text = server_->exchange.state.newer_than(state_seen_)) {
        send(Outgoing{.binary = nullptr, .text = *text});
    }
    if (auto text = server_->exchange.values.newer_than(values_seen_)) {
        send(Outgoing{.binary = nullptr, .text = *text});
    }
}

// The audio socket: a chunk of the mix.
void SocketSession::sound(std::shared_ptr<const Bytes> chunk) {
    if (closed_) return;
    const auto chunks_waiting = std::count_if(queue_.begin(), queue_.end(),
                                              [](const Outgoing& item) { return item.binary; });
    if (static_cast<std::size_t>(chunks_waiting) >= kMaxQueuedSoundChunks) drop_oldest_sound();
    server_->stats.sound_bytes += chunk->size();
    send(Outgoing{.binary = std::move(chunk), .text = nullptr});
}

// The oldest chunk not being written; error replies waiting stay.
void SocketSession::drop_oldest_sound() {
    const auto oldest = std::find_if(queue_.begin() + (writing_ ? 1 : 0), queue_.end(),
                                     [](const Outgoing& item) { return item.binary; });
    if (oldest == queue_.end()) return;
    queued_bytes_ -= oldest->size();
    server_->stats.queued_bytes -= oldest->size();
    queue_.erase(oldest);
    server_->stats.sound_chunks_dropped++;
}

void SocketSession::close() {
    if (closed_) return;
    closed_ = true;
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(ws_).close();
}

std::size_t SocketSession::cap() const {
    return kind_ == SocketKind::control ? kMaxControlMessageBytes : kMaxSmallMessageBytes;
}

void SocketSession::opened() {
    switch (kind_) {
        case SocketKind::view:
            if (!join_view()) return;
            // Everything: a full frame first.
            dirty_ = TileSet(view_size_.width, view_size_.height);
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

bool SocketSession::join_view() {
    if (view_query_.empty()) {
        view_size_ = server_->panel.size;
        return true;
    }
    std::string error;
    const std::optional<ViewRequest> asked = parse_view_request(view_query_, server_->panel, error);
    const std::optional<ViewGrant> grant = asked ? server_->join_view(*asked, error) : std::nullopt;
    if (!grant) {
        send_text(error_reply(std::nullopt, error));
        close_when_written_ = true;
        return false;
    }
    joined_ = &server_->exchange.views;
    view_ = grant->id;
    const ViewLayout layout = lay_out_view(server_->panel, grant->drawn);
    view_size_ = layout.canvas;
    queue_bound_ = queue_bound(SocketKind::view, view_size_);
    send_text(encode_view(ViewDescription{.id = view_,
                                          .drawn = grant->drawn,
                                          .asked = *asked,
                                          .nearest = grant->nearest,
                                          .layout = layout},
                          server_->panel));
    return true;
}

void SocketSession::read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
        if (error) {
            self->closed_ = true;
            self->server_->sockets_of(self->kind_).erase(self->id_);
            return;
        }
        const bool binary = self->ws_.got_binary();
        std::string text = beast::buffers_to_string(self->buffer_.data());
        self->buffer_.consume(self->buffer_.size());
        self->message(text, binary);
        if (!self->closed_) self->read();
    });
}

void SocketSession::refuse(const std::optional<std::uint64_t>& id, const std::string& why) {
    server_->stats.refused_messages++;
    send_text(error_reply(id, why));
}

void SocketSession::message(const std::string& text, bool binary) {
    if (binary) return refuse(std::nullopt, "messages are JSON text");
    if (text.size() > cap()) {
        return refuse(std::nullopt, "message larger than " + std::to_string(cap()) + " bytes");
    }
    switch (kind_) {
        case SocketKind::view: {
            std::string error;
            const auto frame = parse_view_ack(text, error);
            if (!frame) return refuse(std::nullopt, error);
            if (in_flight_.empty() || *frame < in_flight_.front() || *frame > in_flight_.back()) {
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
            ParsedMessage parsed = parse_control_message(text, server_->panel, server_->examples);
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

void SocketSession::send_frame() {
    ServerState::ViewFeed* feed = server_->feed(view_);
    if (closed_ || dirty_.empty() || in_flight_.size() >= kMaxFramesInFlight || feed == nullptr ||
        !feed->newest) {
        return;
    }
    const std::shared_ptr<const Frame> frame = feed->newest;
    if (!in_flight_.empty() && frame->number == in_flight_.back()) return;
    std::shared_ptr<const Bytes> message =
        dirty_is_newest_ ? server_->newest_message(*feed) : server_->frame_message(*feed, dirty_);
    dirty_is_newest_ = false;
    if (sent_any_ && frame->number > last_sent_ + 1) server_->stats.frames_skipped++;
    dirty_.clear();
    in_flight_.push_back(frame->number);
    last_sent_ = frame->number;
    sent_any_ = true;
    server_->stats.frame_messages++;
    server_->stats.frame_bytes += message->size();
    server_->stats.full_frame_bytes +=
        static_cast<std::uint64_t>(frame->canvas.width) * frame->canvas.height * kBytesPerSentPixel;
    send(Outgoing{.binary = std::move(message), .text = nullptr});
}

void SocketSession::write() {
    writing_ = true;
    const Outgoing& next = queue_.front();
    ws_.binary(next.binary != nullptr);
    const net::const_buffer buffer =
        next.binary ? net::buffer(*next.binary) : net::buffer(*next.text);
    ws_.async_write(buffer, [self = shared_from_this()](beast::error_code error, std::size_t) {
        self->written(error);
    });
}

void SocketSession::written(beast::error_code error) {
    writing_ = false;
    if (error) {
        closed_ = true;
        server_->sockets_of(kind_).erase(id_);
        return;
    }
    const std::size_t size = queue_.front().size();
    queued_bytes_ -= size;
    server_->stats.queued_bytes -= size;
    if (kind_ != SocketKind::control && queue_.front().text) reply_bytes_ -= size;
    if (kind_ == SocketKind::control) server_->stats.control_bytes += size;
    queue_.pop_front();
    if (close_when_written_ && queue_.empty()) return close();
    // One write at a time: offering the broadcasts may already start the next.
    if (kind_ == SocketKind::control) offer_broadcasts();
    if (!writing_ && !queue_.empty() && !closed_) write();
}

}  // namespace live
