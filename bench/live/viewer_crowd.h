// The benchmark's viewers: each a page's view and control sockets, opened
// as the page opens them, all on one thread of asynchronous sockets. The
// view acknowledges every frame as it arrives (the page does once the frame
// is on screen: docs/live-panel.md) and counts the distinct frames it gets
// while asked to; only a frame's number is read. The control socket's
// broadcasts are read and let be. A few viewers open at a time, as pages
// that load one after another, within the server's cap on connections
// that have not finished their upgrade.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bench_live {

class ViewerCrowd {
  public:
    ViewerCrowd(boost::asio::io_context& io, unsigned short port);

    // Opens `count` viewers; `opened` is called once every one is open or
    // has failed.
    void open(std::size_t count, std::function<void()> opened);
    void count_frames(bool counting) { counting_ = counting; }
    void close_all();

    // The distinct frames each open viewer received while counting.
    std::vector<std::uint64_t> frames_counted() const;
    std::size_t open_viewers() const;  // open now
    std::size_t failed() const { return failed_; }

  private:
    using Socket = boost::beast::websocket::stream<boost::beast::tcp_stream>;
    struct Viewer {
        std::unique_ptr<Socket> view;
        std::unique_ptr<Socket> control;
        boost::beast::flat_buffer view_in;
        boost::beast::flat_buffer control_in;
        bool open = false;
        bool seen_any = false;
        std::uint32_t newest = 0;
        std::uint64_t counted = 0;
        // The ack being written, and whether a newer frame waits for one.
        std::string ack;
        std::uint32_t ack_due = 0;
        bool ack_writing = false;
        bool ack_waiting = false;
        int attempts = 0;
    };

    void start_next();
    void connect(Viewer& viewer);
    void connect_socket(Socket& socket, const std::string& path,
                        std::function<void(boost::beast::error_code)> done);
    void connected(Viewer& viewer, boost::beast::error_code error);
    void read_view(Viewer& viewer);
    void read_control(Viewer& viewer);
    void acknowledge(Viewer& viewer, std::uint32_t frame);
    void write_ack(Viewer& viewer);

    boost::asio::io_context& io_;
    unsigned short port_;
    std::string host_;
    std::vector<std::unique_ptr<Viewer>> viewers_;
    std::size_t next_ = 0;
    std::size_t connecting_ = 0;
    std::size_t settled_ = 0;
    std::size_t failed_ = 0;
    bool counting_ = false;
    std::function<void()> opened_;
};

}  // namespace bench_live
