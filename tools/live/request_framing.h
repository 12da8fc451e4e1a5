// What is wrong with how a request is framed, as the answer it gets before
// its connection closes (RFC 9112), the reason one line of its body:
//
//   431  a header larger than kHttpHeaderLimit
//   413  a body larger than kHttpBodyLimit
//   400  not HTTP; two Content-Length headers; both Transfer-Encoding and
//        Content-Length; Transfer-Encoding given twice
//   501  a Transfer-Encoding other than chunked
//
// A request whose framing cannot be trusted is never served: what follows
// it on the connection could be read as another request.
#pragma once

#include <boost/beast/core/error.hpp>
#include <boost/beast/http/fields.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/status.hpp>
#include <cstddef>
#include <optional>
#include <string>

namespace live {

inline constexpr std::size_t kHttpHeaderLimit = 8 * 1024;
inline constexpr std::size_t kHttpBodyLimit = 4 * 1024;

struct Refusal {
    boost::beast::http::status status;
    std::string reason;
};

// A header read whole, whose framing the parser let through.
std::optional<Refusal> framing_refusal(const boost::beast::http::request_header<>& header);

// A read that failed, with the fields read before the failure: the answer,
// or nothing when the connection is only to be closed (the client went, or
// its time ran out).
std::optional<Refusal> read_refusal(boost::beast::error_code error,
                                    const boost::beast::http::request_header<>& read_so_far);

}  // namespace live
