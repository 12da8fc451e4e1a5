// Requests written byte for byte, as a browser or a hostile client would,
// from a chosen source address (any of 127.0.0.0/8), with the answer read
// whole: for the network tests, which need what a well-behaved client
// library will not send.
#pragma once

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <string>

namespace live_test {

struct RawAnswer {
    bool answered = false;  // a whole answer came before the connection ended
    boost::beast::http::response<boost::beast::http::string_body> response;
    bool closed_after = false;  // the server then closed (looked for only when asked)
    int status() const { return answered ? response.result_int() : 0; }
};

enum class AfterAnswer { keep, wait_for_close };

// Sends `request` to address:port from `source` (empty: the system's
// choice) and reads the answer, writing and reading at once, as a client
// whose large request is refused midway would.
RawAnswer raw_exchange(const std::string& address, unsigned short port, const std::string& request,
                       const std::string& source = "", AfterAnswer after = AfterAnswer::keep);

// "GET / HTTP/1.1\r\nHost: ...\r\n" + extra lines + "\r\n".
std::string get_request(const std::string& target, const std::string& host,
                        const std::string& extra_headers = "");

// An upgrade to a WebSocket, with Origin and extra header lines.
std::string upgrade_request(const std::string& path, const std::string& host,
                            const std::string& origin, const std::string& extra_headers = "");

}  // namespace live_test
