/*
 * Opens a crowd of WebSocket viewers against a loopback server and acknowledges the frames they
 * get. Each viewer passes from start_next through connect and upgrade to connected, which retries
 * a failure or starts the read loops, and lets the next viewer begin once this one has settled.
 * Bytes from the view socket go through its FrameReader to frames_of and frame_arrived, which
 * counts them and calls write_ack. The handlers share received_ and mask_state_ without a lock, so
 * one thread must run the io_context. They also hold the crowd and its viewers by reference, so
 * the crowd must outlive its pending handlers.
 */
#include "bench/live/viewer_crowd.h"

#include <algorithm>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>

#include "tools/live/view_encoding.h"

namespace bench_live {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// Pages loading at once: well within the server's 16 unfinished per address.
constexpr std::size_t kOpeningAtOnce = 8;
constexpr int kAttempts = 5;
constexpr auto kRetryPause = std::chrono::milliseconds(200);
// As much as one read takes of what a socket holds.
constexpr std::size_t kReadAtOnce = 256 * 1024;
constexpr int kSwitchingProtocols = 101;

constexpr std::uint8_t kFinBit = 0x80;
constexpr std::uint8_t kOpcodeBits = 0x0f;
constexpr std::uint8_t kFirstControlOpcode = 0x8;
constexpr std::uint8_t kTextFrame = 0x1;
constexpr std::uint8_t kMaskBit = 0x80;
constexpr std::uint8_t kLengthBits = 0x7f;
constexpr std::uint8_t kLength16 = 126;
constexpr std::uint8_t kLength64 = 127;
constexpr std::size_t kMaskBytes = 4;
// Where a frame message holds its number (view_encoding.h).
constexpr std::size_t kFrameNumberAt = 4;

}  // namespace

// Takes the stream in pieces cut anywhere: head_, payload_left_ and first_ carry an unfinished
// frame over to the next call. The header is gathered a byte at a time, since its second byte
// tells how long it is: 2 bytes, plus 2 or 8 of extended length, plus 4 of mask, so at most the 14
// that head_ holds.
void FrameReader::feed(const std::uint8_t* data, std::size_t size, const Message& message) {
    while (size > 0) {
        if (!in_payload_) {
            head_[head_held_++] = *data++;
            --size;
            if (head_held_ < 2) continue;
            const std::uint8_t length = head_[1] & kLengthBits;
            std::size_t needed = 2;
            if (length == kLength16) needed += 2;
            if (length == kLength64) needed += 8;
            if ((head_[1] & kMaskBit) != 0) needed += kMaskBytes;
            if (head_held_ < needed) continue;
            payload_left_ = length;
            if (length == kLength16 || length == kLength64) {
                // The extended length replaces the 126 or 127 marker and is big-endian: bytes 0x01
                // 0x2c give 1 << 8 | 44 = 300.
                payload_left_ = 0;
                const std::size_t bytes = length == kLength16 ? 2 : 8;
                for (std::size_t i = 0; i < bytes; ++i)
                    payload_left_ = payload_left_ << 8 | head_[2 + i];
            }
            control_ = (head_[0] & kOpcodeBits) >= kFirstControlOpcode;
            fin_ = (head_[0] & kFinBit) != 0;
            head_held_ = 0;
            in_payload_ = true;
            // An empty frame ends with its header, as no payload byte will come to end it below.
            if (payload_left_ == 0) frame_ended(message);
            continue;
        }
        // Compared in 64 bits, so a huge payload length isn't cut short first; the result is at
        // most size, so the cast loses nothing.
        const std::size_t taken =
            static_cast<std::size_t>(std::min<std::uint64_t>(size, payload_left_));
        // Control frames may come between the fragments of a message, so their payload is skipped
        // and leaves the bytes already held in first_ alone.
        if (!control_ && first_held_ < kFirstBytes) {
            const std::size_t copied = std::min(taken, kFirstBytes - first_held_);
            std::copy(data, data + copied, first_.begin() + first_held_);
            first_held_ += copied;
        }
        data += taken;
        size -= taken;
        payload_left_ -= taken;
        if (payload_left_ == 0) frame_ended(message);
    }
}

void FrameReader::frame_ended(const Message& message) {
    in_payload_ = false;
    // After a fragment that isn't the last, first_held_ stays, so the next one adds to the same
    // message.
    if (control_ || !fin_) return;
    if (message) message(first_.data(), first_held_);
    first_held_ = 0;
}

ViewerCrowd::ViewerCrowd(net::io_context& io, unsigned short port)
    : io_(io),
      server_(net::ip::make_address("127.0.0.1"), port),
      host_("127.0.0.1:" + std::to_string(port)),
      received_(kReadAtOnce) {}

void ViewerCrowd::open(const std::vector<std::string>& view_paths, bool with_control,
                       std::function<void()> opened) {
    opened_ = std::move(opened);
    with_control_ = with_control;
    for (const std::string& path : view_paths) {
        // Held by pointer, so the references the handlers keep stay valid when the vector grows.
        viewers_.push_back(std::make_unique<Viewer>());
        viewers_.back()->path = path;
    }
    for (std::size_t i = 0; i < kOpeningAtOnce; ++i) start_next();
    // With no viewers nothing would ever settle, so the callback is made from here, before open
    // returns.
    if (viewers_.empty()) opened_();
}

// Closing a socket makes its pending wait fail, which ends its read loop. The Viewer objects stay
// for the handlers still to run. Ask for frames_counted before this, as it leaves out viewers that
// aren't open.
void ViewerCrowd::close_all() {
    for (const auto& viewer : viewers_) {
        beast::error_code ignored;
        for (Connection* connection : {viewer->view.get(), viewer->control.get()}) {
            if (connection) connection->socket.close(ignored);
        }
        viewer->open = false;
    }
}

std::vector<std::uint64_t> ViewerCrowd::frames_counted() const {
    std::vector<std::uint64_t> counts;
    for (const auto& viewer : viewers_) {
        if (viewer->open) counts.push_back(viewer->counted);
    }
    return counts;
}

std::size_t ViewerCrowd::open_viewers() const {
    std::size_t count = 0;
    for (const auto& viewer : viewers_) count += viewer->open ? 1 : 0;
    return count;
}

void ViewerCrowd::start_next() {
    if (next_ >= viewers_.size()) return;
    connect(*viewers_[next_++]);
}

// Each attempt gets new Connections, so no socket, buffer or half-read frame is left from the one
// before. The control socket is upgraded only after the view's has succeeded, and if either fails
// the whole viewer has failed.
void ViewerCrowd::connect(Viewer& viewer) {
    ++viewer.attempts;
    viewer.view = std::make_unique<Connection>(io_);
    viewer.control = with_control_ ? std::make_unique<Connection>(io_) : nullptr;
    upgrade(*viewer.view, viewer.path, [this, &viewer](bool ok) {
        if (!ok || !viewer.control) return connected(viewer, ok);
        upgrade(*viewer.control, "/control", [this, &viewer](bool ok) { connected(viewer, ok); });
    });
}

// The upgrade as a page's browser asks for it; what follows the answer
// stays in the connection's buffer for the reader.
void ViewerCrowd::upgrade(Connection& connection, const std::string& path,
                          std::function<void(bool)> done) {
    connection.socket.async_connect(
        server_, [this, &connection, path, done](beast::error_code error) {
            if (error) return done(false);
            // The buffer only points at the text, so the write's handler shares ownership to keep
            // it alive until the write is done.
            auto request = std::make_shared<std::string>(
                "GET " + path + " HTTP/1.1\r\nHost: " + host_ +
                "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nOrigin: http://" +
                host_ + "\r\n\r\n");
            net::async_write(
                connection.socket, net::buffer(*request),
                [&connection, request, done](beast::error_code error, std::size_t) {
                    if (error) return done(false);
                    auto answer = std::make_shared<http::response_parser<http::empty_body>>();
                    http::async_read_header(
                        connection.socket, connection.upgrade_answer, *answer,
                        [answer, done](beast::error_code error, std::size_t) {
                            done(!error && answer->get().result_int() == kSwitchingProtocols);
                        });
                });
        });
}

void ViewerCrowd::connected(Viewer& viewer, bool ok) {
    // A viewer that retries keeps its place among those opening, as start_next isn't called. Five
    // attempts mean at most four pauses, 800 ms in all. The handler owns the timer, which would
    // otherwise be destroyed on return and cancel its wait.
    if (!ok && viewer.attempts < kAttempts) {
        auto timer = std::make_shared<net::steady_timer>(io_, kRetryPause);
        timer->async_wait([this, &viewer, timer](beast::error_code) { connect(viewer); });
        return;
    }
    ++settled_;
    if (!ok) {
        ++failed_;
    } else {
        viewer.open = true;
        for (Connection* connection : {viewer.view.get(), viewer.control.get()}) {
            beast::error_code ignored;
            // The read loop goes on until would_block; on a blocking socket that last read would
            // hold up the whole thread.
            if (connection) connection->socket.non_blocking(true, ignored);
        }
        // What came with the upgrade's answer first.
        beast::flat_buffer& leftover = viewer.view->upgrade_answer;
        // Fed before the first read because these bytes come earlier in the stream, and may end
        // inside a frame that the socket's next bytes complete.
        viewer.view->reader.feed(static_cast<const std::uint8_t*>(leftover.cdata().data()),
                                 leftover.size(), frames_of(viewer));
        leftover.consume(leftover.size());
        leftover.shrink_to_fit();
        read(viewer, *viewer.view, true);
        if (viewer.control) read(viewer, *viewer.control, false);
    }
    start_next();
    if (settled_ == viewers_.size() && opened_) opened_();
}

// Whenever the socket is readable, all it holds; the view's frames parsed.
void ViewerCrowd::read(Viewer& viewer, Connection& connection, bool view) {
    connection.socket.async_wait(tcp::socket::wait_read, [this, &viewer, &connection,
                                                          view](beast::error_code error) {
        if (error) {
            viewer.open = false;
            return;
        }
        const FrameReader::Message message = frames_of(viewer);
        while (true) {
            beast::error_code failure;
            // The buffer can be shared because its bytes are parsed, or dropped for a control
            // socket, before the handler returns.
            const std::size_t got = connection.socket.read_some(net::buffer(received_), failure);
            if (failure == net::error::would_block) break;
            if (failure) {
                viewer.open = false;
                return;
            }
            if (view) connection.reader.feed(received_.data(), got, message);
            // A short read means the socket is drained for now; a full one may have left more
            // behind, so it reads again.
            if (got < received_.size()) break;
        }
        read(viewer, connection, view);
    });
}

FrameReader::Message ViewerCrowd::frames_of(Viewer& viewer) {
    return [this, &viewer](const std::uint8_t* first, std::size_t count) {
        // The number takes bytes 4 to 7, so a message needs at least 8, just what FrameReader
        // keeps.
        if (count < kFrameNumberAt + 4 || first[0] != live::kFrameMessage) return;
        // Little-endian: bytes 1, 2, 0, 0 give 513. The top byte is widened to unsigned first, so
        // that its shift can't reach an int's sign bit.
        frame_arrived(viewer, first[kFrameNumberAt] | first[kFrameNumberAt + 1] << 8 |
                                  first[kFrameNumberAt + 2] << 16 |
                                  std::uint32_t(first[kFrameNumberAt + 3]) << 24);
    };
}

void ViewerCrowd::frame_arrived(Viewer& viewer, std::uint32_t frame) {
    // A number equal to the one just before isn't counted again: 7, 7, 8 counts two. newest is
    // updated even while not counting, so a repeat of a frame from before counting began is left
    // out.
    if (counting_ && (!viewer.seen_any || frame != viewer.newest)) ++viewer.counted;
    viewer.seen_any = true;
    viewer.newest = frame;
    viewer.ack_due = frame;
    // One write at a time. If 6 and 7 arrive while 5's acknowledgement is being written, ack_due
    // ends at 7 and a single acknowledgement for 7 follows.
    if (viewer.ack_writing) {
        viewer.ack_waiting = true;
        return;
    }
    write_ack(viewer);
}

// {"type":"ack","frame":N} as a client's text frame: masked, written whole.
void ViewerCrowd::write_ack(Viewer& viewer) {
    const std::string text = R"({"type":"ack","frame":)" + std::to_string(viewer.ack_due) + "}";
    // A xorshift step gives each frame a new mask; the state must never be zero, as it would then
    // stay zero.
    mask_state_ ^= mask_state_ << 13;
    mask_state_ ^= mask_state_ >> 17;
    mask_state_ ^= mask_state_ << 5;
    const std::uint8_t mask[kMaskBytes] = {
        static_cast<std::uint8_t>(mask_state_), static_cast<std::uint8_t>(mask_state_ >> 8),
        static_cast<std::uint8_t>(mask_state_ >> 16), static_cast<std::uint8_t>(mask_state_ >> 24)};
    // The length fits the header's seven bits: the text is 23 characters plus at most 10 digits,
    // so 33 at most, well below 126.
    viewer.ack.assign({static_cast<std::uint8_t>(kFinBit | kTextFrame),
                       static_cast<std::uint8_t>(kMaskBit | text.size())});
    viewer.ack.insert(viewer.ack.end(), mask, mask + kMaskBytes);
    for (std::size_t i = 0; i < text.size(); ++i) {
        viewer.ack.push_back(static_cast<std::uint8_t>(text[i]) ^ mask[i % kMaskBytes]);
    }
    viewer.ack_writing = true;
    viewer.ack_waiting = false;
    // viewer.ack must stay unchanged until this completes, which ack_writing ensures by keeping
    // frame_arrived from starting another write.
    net::async_write(viewer.view->socket, net::buffer(viewer.ack),
                     [this, &viewer](beast::error_code error, std::size_t) {
                         viewer.ack_writing = false;
                         if (!error && viewer.ack_waiting) write_ack(viewer);
                     });
}

}  // namespace bench_live
