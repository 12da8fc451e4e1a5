// A page's side of the live panel's sockets, for the native tests: a
// WebSocket that sends and reads with a time limit, and plain HTTP requests.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace live_test {

struct HttpAnswer {
    int status = 0;
    std::string body;
    std::string frame_number;  // X-Frame-Number, if any
};

// GET `target` with the Host and (when given) Origin headers as a page sends them.
HttpAnswer http_get(unsigned short port, const std::string& target,
                    const std::string& host_header = "");

// The answer to an upgrade request from `origin` (101 when taken).
int upgrade_status(unsigned short port, const std::string& path, const std::string& origin);

struct Message {
    bool binary = false;
    std::string data;
};

class Socket {
  public:
    // Connects to ws://127.0.0.1:port/path as the server's own page.
    Socket(unsigned short port, const std::string& path);
    void send_text(const std::string& text);
    void send_binary(const std::string& data);
    // The next message, or nothing when none comes within the time (or the
    // socket closed). A read that runs out of time goes on at the next call.
    std::optional<Message> read(std::chrono::milliseconds within = std::chrono::seconds(5));
    // The next text message whose "type" is `type`.
    std::optional<std::string> read_type(
        const std::string& type, std::chrono::milliseconds within = std::chrono::seconds(5));
    void close();

  private:
    boost::asio::io_context io_;
    boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
    boost::beast::flat_buffer buffer_;
    bool reading_ = false;
    bool failed_ = false;
    std::optional<Message> received_;
};

}  // namespace live_test
