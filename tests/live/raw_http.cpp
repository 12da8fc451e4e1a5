/*
 * Builds request text and carries one exchange per connection. The two builders only join strings,
 * while raw_exchange sends the text it is given unchecked. Trouble in connecting throws; trouble
 * after that comes back as an unanswered RawAnswer.
 */
#include "tests/live/raw_http.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>

namespace live_test {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

constexpr auto kExchangeTime = std::chrono::seconds(10);
// A body over these 16 MiB ends the read with an error, so status() gives 0.
constexpr std::size_t kLargestAnswer = 16 * 1024 * 1024;

}  // namespace

RawAnswer raw_exchange(const std::string& address, unsigned short port, const std::string& request,
                       const std::string& source, AfterAnswer after) {
    net::io_context io;
    tcp::socket socket(io);
    const tcp::endpoint server(net::ip::make_address(address), port);
    socket.open(server.protocol());
    if (!source.empty()) socket.bind(tcp::endpoint(net::ip::make_address(source), 0));
    socket.connect(server);
    beast::tcp_stream stream(std::move(socket));
    // Set once, this deadline covers the write, the read and the wait for the close; without it a
    // silent server would keep io.run() from returning.
    stream.expires_after(kExchangeTime);

    RawAnswer answer;
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    parser.body_limit(kLargestAnswer);
    char spare = 0;
    // The result is ignored because a server may refuse midway; the read alone decides whether
    // there was an answer.
    net::async_write(stream, net::buffer(request), [](beast::error_code, std::size_t) {});
    http::async_read(stream, buffer, parser, [&](beast::error_code error, std::size_t) {
        if (error) return;
        answer.answered = true;
        answer.response = parser.release();
        if (after != AfterAnswer::wait_for_close) {
            // Ends a write still under way, which io.run() would otherwise wait for.
            stream.cancel();
            return;
        }
        stream.async_read_some(net::buffer(&spare, 1), [&](beast::error_code closed, std::size_t) {
            // A reset counts as a close; another byte or the deadline does not.
            answer.closed_after =
                closed == net::error::eof || closed == net::error::connection_reset;
            stream.cancel();
        });
    });
    io.run();
    return answer;
}

std::string get_request(const std::string& target, const std::string& host,
                        const std::string& extra_headers) {
    // Each line in extra_headers must bring its own CRLF, since the blank line ending the headers
    // follows directly.
    return "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n" + extra_headers + "\r\n";
}

std::string upgrade_request(const std::string& path, const std::string& host,
                            const std::string& origin, const std::string& extra_headers) {
    return get_request(path, host,
                       "Connection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: "
                       "13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nOrigin: " +
                           origin + "\r\n" + extra_headers);
}

}  // namespace live_test
