// Requests framed wrongly, each answered with its status and a reason in
// the body rather than a silent close, and the connection then closed (RFC
// 9112): a header or body beyond the limits, two Content-Length headers,
// Transfer-Encoding beside Content-Length or other than chunked, what is not
// HTTP; and methods other than GET and HEAD.
#include <gtest/gtest.h>

#include "tests/live/raw_http.h"
#include "tests/live/small_server.h"

namespace {

using live_test::raw_exchange;

// One request and what must come back. The reason need only occur somewhere in the body, so a row
// can quote the telling part of it.
struct Framing {
    const char* what;
    std::string request;
    int status;
    std::string reason;  // in the body
    // Most faults leave it unclear where the next request would begin, so closing is the default.
    // The rows that say false are requests whose end is plain.
    bool closes = true;  // the server closes the connection after answering
};

TEST(RequestFraming, EachFaultIsAnsweredWithItsStatusAndReason) {
    // Port 0 lets the system pick a free port, so the Host line below has to be built after the
    // server is up.
    live_test::SmallServer server(live::ServerOptions{.bind = "127.0.0.1", .port = 0});
    const std::string host = "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n";
    // Both beginnings stop before the blank line that ends a header, so that each case can add its
    // own fields and must end the header itself.
    const std::string get = "GET / HTTP/1.1\r\n" + host;
    const std::string post = "POST / HTTP/1.1\r\n" + host;
    // A chunk's size is in hexadecimal: 2000 is 8192 bytes, enough to pass this server's body
    // limit. An unknown coding alone is answered with 501, but beside a Content-Length with 400,
    // as the conflict counts first. The last row is well formed and shows that chunked as such is
    // accepted.
    const std::vector<Framing> cases = {
        {"a header of 100 KB", get + "X-Pad: " + std::string(100 * 1024, 'a') + "\r\n\r\n", 431,
         "header too large"},
        {"a body of 10 MB",
         post + "Content-Length: 10485760\r\n\r\n" + std::string(10 * 1024 * 1024, 'b'), 413,
         "body too large"},
        {"a chunked body beyond the limit",
         post + "Transfer-Encoding: chunked\r\n\r\n2000\r\n" + std::string(0x2000, 'c') +
             "\r\n0\r\n\r\n",
         413, "body too large"},
        {"two Content-Length headers alike",
         post + "Content-Length: 5\r\nContent-Length: 5\r\n\r\nhello", 400,
         "two Content-Length headers"},
        {"two Content-Length headers apart",
         post + "Content-Length: 5\r\nContent-Length: 6\r\n\r\nhello!", 400,
         "two Content-Length headers"},
        {"Transfer-Encoding, then Content-Length",
         post + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n", 400,
         "both Transfer-Encoding and Content-Length"},
        {"Content-Length, then Transfer-Encoding",
         post + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400,
         "both Transfer-Encoding and Content-Length"},
        {"an unknown coding beside Content-Length",
         post + "Transfer-Encoding: xchunked\r\nContent-Length: 5\r\n\r\nhello", 400,
         "both Transfer-Encoding and Content-Length"},
        {"an unknown coding", get + "Transfer-Encoding: xchunked\r\n\r\n", 501,
         "only the chunked Transfer-Encoding"},
        {"a coding under chunked", get + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", 501,
         "only the chunked Transfer-Encoding"},
        {"not HTTP", "HELLO THERE\r\n\r\n", 400, "bad request"},
        {"a bad Content-Length", post + "Content-Length: five\r\n\r\n", 400, "bad request"},
        {"a method not allowed", post + "Content-Length: 0\r\n\r\n", 405, "only GET and HEAD",
         false},
        {"a method not known", "BREW / HTTP/1.1\r\n" + host + "\r\n", 501, "method not implemented",
         false},
        {"chunked, and well formed", get + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 200,
         "/live.js", false},
    };
    for (const Framing& framing : cases) {
        const live_test::RawAnswer answer = raw_exchange(
            "127.0.0.1", server.port(), framing.request, "",
            framing.closes ? live_test::AfterAnswer::wait_for_close : live_test::AfterAnswer::keep);
        // The status and body mean something only once an answer came, so this stops the test and
        // the checks after it do not.
        ASSERT_TRUE(answer.answered) << framing.what << ": closed with no answer";
        EXPECT_EQ(answer.status(), framing.status) << framing.what;
        EXPECT_NE(answer.response.body().find(framing.reason), std::string::npos)
            << framing.what << ": " << answer.response.body();
        // Only the closing is checked; a row with false does not claim that the connection stayed
        // open.
        if (framing.closes) {
            EXPECT_TRUE(answer.closed_after) << framing.what << ": kept open";
        }
        // A 405 has to say which methods are allowed; the 501 for an unknown method carries no
        // such demand here.
        if (framing.status == 405) {
            EXPECT_EQ(answer.response[boost::beast::http::field::allow], "GET, HEAD");
        }
    }
}

}  // namespace
