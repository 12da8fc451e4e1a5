#include "bench/live/viewer_crowd.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>

namespace bench_live {
namespace {

namespace beast = boost::beast;
namespace net = boost::asio;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

// Pages loading at once: well within the server's 16 unfinished per address.
constexpr std::size_t kOpeningAtOnce = 8;
constexpr int kAttempts = 5;
constexpr auto kRetryPause = std::chrono::milliseconds(200);
constexpr auto kOpenTimeout = std::chrono::seconds(10);
// A read buffer is let shrink back once a large message (the first, whole
// frame) has passed, as a page's memory would.
constexpr std::size_t kKeptBuffer = 64 * 1024;
constexpr std::uint8_t kFrameMessage = 1;
constexpr std::size_t kFrameNumberAt = 4;

}  // namespace

ViewerCrowd::ViewerCrowd(net::io_context& io, unsigned short port)
    : io_(io), port_(port), host_("127.0.0.1:" + std::to_string(port)) {}

void ViewerCrowd::open(std::size_t count, std::function<void()> opened) {
    opened_ = std::move(opened);
    for (std::size_t i = 0; i < count; ++i) viewers_.push_back(std::make_unique<Viewer>());
    for (std::size_t i = 0; i < kOpeningAtOnce; ++i) start_next();
    if (viewers_.empty()) opened_();
}

void ViewerCrowd::close_all() {
    for (const auto& viewer : viewers_) {
        beast::error_code ignored;
        for (Socket* socket : {viewer->view.get(), viewer->control.get()}) {
            if (socket) beast::get_lowest_layer(*socket).socket().close(ignored);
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
    Viewer& viewer = *viewers_[next_++];
    ++connecting_;
    connect(viewer);
}

void ViewerCrowd::connect(Viewer& viewer) {
    ++viewer.attempts;
    viewer.view = std::make_unique<Socket>(io_);
    viewer.control = std::make_unique<Socket>(io_);
    connect_socket(*viewer.view, "/view", [this, &viewer](beast::error_code error) {
        if (error) return connected(viewer, error);
        connect_socket(*viewer.control, "/control",
                       [this, &viewer](beast::error_code error) { connected(viewer, error); });
    });
}

void ViewerCrowd::connect_socket(Socket& socket, const std::string& path,
                                 std::function<void(beast::error_code)> done) {
    auto& stream = beast::get_lowest_layer(socket);
    stream.expires_after(kOpenTimeout);
    const tcp::endpoint server(net::ip::make_address("127.0.0.1"), port_);
    stream.async_connect(server, [this, &socket, path, done](beast::error_code error) {
        if (error) return done(error);
        socket.set_option(websocket::stream_base::decorator(
            [origin = "http://" + host_](websocket::request_type& request) {
                request.set(beast::http::field::origin, origin);
            }));
        socket.async_handshake(host_, path, [&socket, done](beast::error_code error) {
            beast::get_lowest_layer(socket).expires_never();
            done(error);
        });
    });
}

void ViewerCrowd::connected(Viewer& viewer, beast::error_code error) {
    if (error && viewer.attempts < kAttempts) {
        auto timer = std::make_shared<net::steady_timer>(io_, kRetryPause);
        timer->async_wait([this, &viewer, timer](beast::error_code) { connect(viewer); });
        return;
    }
    --connecting_;
    ++settled_;
    if (error) {
        ++failed_;
    } else {
        viewer.open = true;
        read_view(viewer);
        read_control(viewer);
    }
    start_next();
    if (settled_ == viewers_.size() && opened_) opened_();
}

void ViewerCrowd::read_view(Viewer& viewer) {
    viewer.view->async_read(viewer.view_in, [this, &viewer](beast::error_code error, std::size_t) {
        if (error) {
            viewer.open = false;
            return;
        }
        const auto data = viewer.view_in.cdata();
        const auto* bytes = static_cast<const std::uint8_t*>(data.data());
        if (data.size() >= kFrameNumberAt + 4 && bytes[0] == kFrameMessage) {
            const std::uint32_t frame =
                bytes[kFrameNumberAt] | (bytes[kFrameNumberAt + 1] << 8) |
                (bytes[kFrameNumberAt + 2] << 16) |
                (static_cast<std::uint32_t>(bytes[kFrameNumberAt + 3]) << 24);
            if (counting_ && (!viewer.seen_any || frame != viewer.newest)) ++viewer.counted;
            viewer.seen_any = true;
            viewer.newest = frame;
            acknowledge(viewer, frame);
        }
        viewer.view_in.consume(viewer.view_in.size());
        if (viewer.view_in.capacity() > kKeptBuffer) viewer.view_in.shrink_to_fit();
        read_view(viewer);
    });
}

void ViewerCrowd::read_control(Viewer& viewer) {
    viewer.control->async_read(viewer.control_in,
                               [this, &viewer](beast::error_code error, std::size_t) {
                                   if (error) {
                                       viewer.open = false;
                                       return;
                                   }
                                   viewer.control_in.consume(viewer.control_in.size());
                                   read_control(viewer);
                               });
}

void ViewerCrowd::acknowledge(Viewer& viewer, std::uint32_t frame) {
    viewer.ack_due = frame;
    if (viewer.ack_writing) {
        viewer.ack_waiting = true;
        return;
    }
    write_ack(viewer);
}

void ViewerCrowd::write_ack(Viewer& viewer) {
    viewer.ack = R"({"type":"ack","frame":)" + std::to_string(viewer.ack_due) + "}";
    viewer.ack_writing = true;
    viewer.ack_waiting = false;
    viewer.view->text(true);
    viewer.view->async_write(net::buffer(viewer.ack),
                             [this, &viewer](beast::error_code error, std::size_t) {
                                 viewer.ack_writing = false;
                                 if (!error && viewer.ack_waiting) write_ack(viewer);
                             });
}

}  // namespace bench_live
