// The benchmarks' viewers: each a page's view socket on the view it asks
// for, and its control socket where asked, opened as the page opens them,
// all on one thread. The view acknowledges every
// frame as it arrives (the page does once the frame is on screen:
// docs/live-panel.md) and counts the distinct frames it gets while asked
// to; the control socket's broadcasts are read and let be.
//
// Written to cost the server's side of the measure little: the upgrade is
// Beast's HTTP, and after it each socket is read as it becomes readable, as
// much as is there at once, into one buffer all share, with the WebSocket
// frames parsed only as far as each message's first bytes (the frame
// number); an acknowledgement is one masked frame written whole. A few
// viewers open at a time, as pages that load one after another, within the
// server's cap on connections that have not finished their upgrade.
#pragma once

#include <array>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bench_live {

// The messages of a server's WebSocket frames as they come, a piece at a
// time: for each whole data message, its first bytes.
class FrameReader {
  public:
    static constexpr std::size_t kFirstBytes = 8;
    using Message = std::function<void(const std::uint8_t* first, std::size_t count)>;

    void feed(const std::uint8_t* data, std::size_t size, const Message& message);

  private:
    void frame_ended(const Message& message);

    std::array<std::uint8_t, 14> head_{};
    std::size_t head_held_ = 0;
    bool in_payload_ = false;
    std::uint64_t payload_left_ = 0;
    bool control_ = false;  // a ping, pong or close frame
    bool fin_ = false;
    std::array<std::uint8_t, kFirstBytes> first_{};
    std::size_t first_held_ = 0;
};

class ViewerCrowd {
  public:
    ViewerCrowd(boost::asio::io_context& io, unsigned short port);

    // Opens a viewer for each of `view_paths` ("/view", "/view?gauges=suction&
    // width=480&height=480"), each with a control socket when `with_control`;
    // `opened` is called once every one is open or has failed.
    void open(const std::vector<std::string>& view_paths, bool with_control,
              std::function<void()> opened);
    void count_frames(bool counting) { counting_ = counting; }
    void close_all();

    // The distinct frames each open viewer received while counting.
    std::vector<std::uint64_t> frames_counted() const;
    std::size_t open_viewers() const;  // open now
    std::size_t failed() const { return failed_; }

  private:
    struct Connection {
        explicit Connection(boost::asio::io_context& io) : socket(io) {}
        boost::asio::ip::tcp::socket socket;
        boost::beast::flat_buffer upgrade_answer;
        FrameReader reader;
    };
    struct Viewer {
        std::string path;  // the view's
        std::unique_ptr<Connection> view;
        std::unique_ptr<Connection> control;  // none when not asked for
        bool open = false;
        bool seen_any = false;
        std::uint32_t newest = 0;
        std::uint64_t counted = 0;
        // The acknowledgement being written, and whether a newer frame waits for one.
        std::vector<std::uint8_t> ack;
        std::uint32_t ack_due = 0;
        bool ack_writing = false;
        bool ack_waiting = false;
        int attempts = 0;
    };

    void start_next();
    void connect(Viewer& viewer);
    void upgrade(Connection& connection, const std::string& path, std::function<void(bool)> done);
    void connected(Viewer& viewer, bool ok);
    void read(Viewer& viewer, Connection& connection, bool view);
    // The view's reader's call for each message: a frame's number.
    FrameReader::Message frames_of(Viewer& viewer);
    void frame_arrived(Viewer& viewer, std::uint32_t frame);
    void write_ack(Viewer& viewer);

    boost::asio::io_context& io_;
    boost::asio::ip::tcp::endpoint server_;
    std::string host_;
    std::vector<std::unique_ptr<Viewer>> viewers_;
    std::vector<std::uint8_t> received_;  // every read lands here, in turn
    std::uint32_t mask_state_ = 0x2545f491;
    std::size_t next_ = 0;
    std::size_t settled_ = 0;
    std::size_t failed_ = 0;
    bool with_control_ = true;
    bool counting_ = false;
    std::function<void()> opened_;
};

}  // namespace bench_live
