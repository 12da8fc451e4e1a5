/*
 * Talks to a server on the loopback address as a browser would, for tests that check its replies.
 * The plain HTTP helpers open a connection for each call and return once the reply is in, while a
 * Socket keeps one WebSocket open across calls. Its connecting and sending block, but its reads
 * are asynchronous and advance only while a read call runs the io_context on the caller's thread.
 * A read cut off by its time limit is therefore picked up by the next call, through state kept in
 * the object.
 */
#include "tests/live/live_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

namespace live_test {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

std::string own_host(unsigned short port) {
    return "127.0.0.1:" + std::to_string(port);
}

}  // namespace

// An empty `host_header` stands for the server's own address, so a test passes another value to
// see how a foreign Host is answered. Failures to connect, write or read throw; an HTTP error
// status is returned like any other.
HttpAnswer http_get(unsigned short port, const std::string& target,
                    const std::string& host_header) {
    net::io_context io;
    beast::tcp_stream stream(io);
    stream.expires_after(std::chrono::seconds(10));
    stream.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    http::request<http::empty_body> request(http::verb::get, target, 11);
    request.set(http::field::host, host_header.empty() ? own_host(port) : host_header);
    http::write(stream, request);
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    // Raises the parser's limit to 64 MiB; a longer body makes the read throw.
    parser.body_limit(64 * 1024 * 1024);
    http::read(stream, buffer, parser);
    HttpAnswer answer;
    answer.status = parser.get().result_int();
    answer.body = parser.get().body();
    // A reply without this header gives an empty string.
    answer.frame_number = std::string(parser.get()["X-Frame-Number"]);
    beast::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    return answer;
}

// The upgrade request is written by hand so that a refusal such as 503 comes back as a number; the
// WebSocket handshake would throw instead. An empty `origin` sends no Origin header.
int upgrade_status(unsigned short port, const std::string& path, const std::string& origin) {
    net::io_context io;
    beast::tcp_stream stream(io);
    stream.expires_after(std::chrono::seconds(10));
    stream.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    http::request<http::empty_body> request(http::verb::get, path, 11);
    request.set(http::field::host, own_host(port));
    request.set(http::field::connection, "Upgrade");
    request.set(http::field::upgrade, "websocket");
    request.set(http::field::sec_websocket_version, "13");
    // A fixed key will do, as the accept value the server derives from it is not checked here.
    request.set(http::field::sec_websocket_key, "dGhlIHNhbXBsZSBub25jZQ==");
    if (!origin.empty()) request.set(http::field::origin, origin);
    http::write(stream, request);
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    parser.skip(true);  // a 101 has no body to wait for
    http::read_header(stream, buffer, parser);
    beast::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    return parser.get().result_int();
}

Socket::Socket(unsigned short port, const std::string& path) : ws_(io_) {
    beast::get_lowest_layer(ws_).expires_after(std::chrono::seconds(10));
    beast::get_lowest_layer(ws_).connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    // The decorator must be set before the handshake, whose request it adds the Origin to.
    ws_.set_option(websocket::stream_base::decorator([port](websocket::request_type& request) {
        request.set(http::field::origin, "http://" + own_host(port));
    }));
    ws_.handshake(own_host(port), path);
    beast::get_lowest_layer(ws_).expires_never();
}

void Socket::send_text(const std::string& text) {
    // The text or binary choice persists on the stream, so each send sets its own.
    ws_.text(true);
    ws_.write(net::buffer(text));
}

void Socket::send_binary(const std::string& data) {
    ws_.binary(true);
    ws_.write(net::buffer(data));
}

std::optional<Message> Socket::read(std::chrono::milliseconds within) {
    // A read not finished in time stays under way for the next call: giving
    // it up would leave the socket unusable.
    if (!reading_) {
        reading_ = true;
        ws_.async_read(buffer_, [this](beast::error_code error, std::size_t) {
            reading_ = false;
            if (error) {
                failed_ = true;
                return;
            }
            received_ = Message{.binary = ws_.got_binary(),
                                .data = beast::buffers_to_string(buffer_.data())};
            // Without this the next message would be appended to the one already copied out.
            buffer_.consume(buffer_.size());
        });
    }
    // A run that ends for lack of work leaves the context stopped, and the next would return at
    // once. run_for also returns early when the message arrives.
    io_.restart();
    io_.run_for(within);
    std::optional<Message> message = std::move(received_);
    // A moved-from optional still counts as holding a value, so without the reset a later call
    // that timed out would return a hollow message.
    received_.reset();
    return message;
}

// The limit covers the whole search: if other messages take 300 ms of 1000, the next read gets
// 700. Messages passed over are dropped, and later calls will not see them.
std::optional<std::string> Socket::read_type(const std::string& type,
                                             std::chrono::milliseconds within) {
    const auto until = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < until) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        const std::optional<Message> message = read(left);
        // Either the time ran out or the read failed.
        if (!message) return std::nullopt;
        if (message->binary) continue;
        // With exceptions off, bad JSON gives a discarded value, which is not an object and is
        // passed over.
        const auto json = nlohmann::json::parse(message->data, nullptr, false);
        if (json.is_object() && json.value("type", "") == type) return message->data;
    }
    return std::nullopt;
}

// Ends the TCP connection without a WebSocket close frame. Errors are ignored, so closing twice
// does not throw.
void Socket::close() {
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(ws_).socket().close(ignored);
}

}  // namespace live_test
