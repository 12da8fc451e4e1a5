/*
 * Holds one WebSocket open for each path and counts the frames that arrive, all on one background
 * thread, so a viewer's own state needs no lock. A viewer connects, shakes hands and then reads in
 * a loop, each step started by the handler of the step before. Closing the sockets makes the
 * pending operations fail, no new ones follow, and the thread runs out of work and can be joined.
 */
#include "bench/live/view_clients.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <optional>

namespace bench {
namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// The frame message's number, at its offset 4 (tools/live/view_encoding.h).
constexpr std::size_t kFrameNumberAt = 4;
constexpr std::uint8_t kFrameMessage = 1;

// Each pending handler holds a shared_ptr to its viewer, so the viewer outlives any operation
// still under way.
class Viewer : public std::enable_shared_from_this<Viewer> {
  public:
    Viewer(net::io_context& io, ViewCounts& counts, unsigned short port, std::string path)
        : ws_(io), counts_(counts), port_(port), path_(std::move(path)) {}

    void start() {
        const tcp::endpoint server(net::ip::make_address("127.0.0.1"), port_);
        beast::get_lowest_layer(ws_).async_connect(
            server, [self = shared_from_this()](beast::error_code error) {
                if (error) return self->lost();
                self->handshake();
            });
    }

    // Drops the connection without a WebSocket closing handshake; the pending read then ends with
    // an error and reaches lost().
    void close() {
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }

  private:
    void handshake() {
        const std::string host = "127.0.0.1:" + std::to_string(port_);
        ws_.set_option(websocket::stream_base::decorator([host](websocket::request_type& request) {
            // Names the server's own address, as a browser would for a page loaded from it.
            request.set(beast::http::field::origin, "http://" + host);
        }));
        ws_.async_handshake(host, path_, [self = shared_from_this()](beast::error_code error) {
            if (error) return self->lost();
            self->counts_.open++;
            self->read();
        });
    }

    void read() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) return self->lost();
            self->took();
            self->read();
        });
    }

    void took() {
        const auto data = buffer_.data();
        const auto* bytes = static_cast<const std::uint8_t*>(data.data());
        // The number fills bytes 4 to 7, so the length is checked before they are read.
        if (ws_.got_binary() && data.size() > kFrameNumberAt + 4 && bytes[0] == kFrameMessage) {
            std::uint32_t number = 0;
            // Lowest byte first in the message, so the loop runs from the last: 2C 01 00 00 gives
            // 300.
            for (int i = 3; i >= 0; --i) number = (number << 8) | bytes[kFrameNumberAt + i];
            counts_.frames++;
            counts_.bytes += data.size();
            ack_due_ = number;
            // During a write the number only waits, and a newer one replaces it: if 8 and 9 arrive
            // while 7 is being sent, the next acknowledgement is for 9 alone.
            if (!writing_) ack();
        }
        // Messages of other kinds are dropped here too; left in place, they would have the next
        // message appended behind them.
        buffer_.consume(buffer_.size());
    }

    // The newest frame taken, acknowledged; one write at a time.
    void ack() {
        if (!ack_due_) return;
        ack_text_ = R"({"type":"ack","frame":)" + std::to_string(*ack_due_) + "}";
        ack_due_.reset();
        writing_ = true;
        ws_.text(true);
        // The write uses ack_text_ in place, without a copy, so the text must stay untouched until
        // the handler runs; writing_ sees to that.
        ws_.async_write(net::buffer(ack_text_),
                        [self = shared_from_this()](beast::error_code error, std::size_t) {
                            self->writing_ = false;
                            if (error) return self->lost();
                            self->ack();
                        });
    }

    void lost() {
        // A read and a write can both fail on one connection, yet it counts as closed once. A
        // viewer that never opened is counted here as well.
        if (!gone_) counts_.closed++;
        gone_ = true;
    }

    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buffer_;
    ViewCounts& counts_;
    unsigned short port_;
    std::string path_;
    std::optional<std::uint32_t> ack_due_;
    std::string ack_text_;
    bool writing_ = false;
    bool gone_ = false;
};

}  // namespace

struct ViewClients::Io {
    net::io_context io{1};
    std::vector<std::shared_ptr<Viewer>> viewers;
};

ViewClients::ViewClients(unsigned short port, const std::vector<std::string>& paths)
    : io_(std::make_unique<Io>()) {
    for (const std::string& path : paths) {
        io_->viewers.push_back(std::make_shared<Viewer>(io_->io, counts_, port, path));
        io_->viewers.back()->start();
    }
    // Started after the connections are queued, because run() returns at once when it has no work.
    thread_ = std::thread([this] { io_->io.run(); });
}

ViewClients::~ViewClients() {
    // Posted so that the sockets are closed on the thread that uses them.
    net::post(io_->io, [this] {
        for (const auto& viewer : io_->viewers) viewer->close();
    });
    thread_.join();
}

}  // namespace bench
