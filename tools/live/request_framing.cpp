/*
 * Decides which HTTP error, if any, answers a request whose framing is at fault. framing_refusal
 * judges a header that was read whole; read_refusal turns a parser error into an answer, using the
 * fields read before it to tell which conflict stopped the parser. Both word the same conflict the
 * same way, and both return nothing when there is no refusal to send.
 */
#include "tools/live/request_framing.h"

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/rfc7230.hpp>

namespace live {
namespace {

namespace http = boost::beast::http;

Refusal bad_request(const std::string& why) {
    return {.status = http::status::bad_request, .reason = "bad request: " + why};
}

// Counts header lines, not values: a field sent twice gives 2, an absent one 0.
std::size_t count(const http::request_header<>& header, http::field field) {
    const auto [first, last] = header.equal_range(field);
    return static_cast<std::size_t>(std::distance(first, last));
}

// Every coding the Transfer-Encoding headers name is the one chunked.
bool only_chunked(const http::request_header<>& header) {
    // Codings are counted across all the header lines and the lists within them. "gzip, chunked"
    // counts 2 and fails, as does "chunked" sent twice; an empty value counts 0 and fails too.
    // Case does not matter, so "Chunked" passes.
    std::size_t codings = 0;
    bool chunked = true;
    const auto [first, last] = header.equal_range(http::field::transfer_encoding);
    for (auto field = first; field != last; ++field) {
        for (const auto coding : http::token_list(field->value())) {
            ++codings;
            chunked = chunked && boost::beast::iequals(coding, "chunked");
        }
    }
    return codings == 1 && chunked;
}

}  // namespace

std::optional<Refusal> framing_refusal(const http::request_header<>& header) {
    const std::size_t lengths = count(header, http::field::content_length);
    const std::size_t encodings = count(header, http::field::transfer_encoding);
    // The order picks the reason given: two lengths beside a Transfer-Encoding are reported as two
    // lengths.
    if (lengths > 1) return bad_request("two Content-Length headers");
    if (encodings > 0 && lengths > 0) {
        return bad_request("both Transfer-Encoding and Content-Length");
    }
    if (encodings > 0 && !only_chunked(header)) {
        return Refusal{.status = http::status::not_implemented,
                       .reason = "only the chunked Transfer-Encoding is implemented"};
    }
    return std::nullopt;
}

std::optional<Refusal> read_refusal(boost::beast::error_code error,
                                    const http::request_header<>& read_so_far) {
    // Beast's HTTP errors share one category, so comparing with that of any one of them separates
    // parser errors from socket errors and timeouts. The cast to http::error below is only
    // meaningful after this check.
    if (error.category() != http::make_error_code(http::error::end_of_stream).category()) {
        return std::nullopt;  // the connection's own failure: nobody to answer
    }
    const bool length_before = count(read_so_far, http::field::content_length) > 0;
    const bool encoding_before = count(read_so_far, http::field::transfer_encoding) > 0;
    switch (static_cast<http::error>(error.value())) {
        case http::error::end_of_stream:
        case http::error::partial_message:
            return std::nullopt;  // the client went
        case http::error::header_limit:
            return Refusal{.status = http::status::request_header_fields_too_large,
                           .reason = "request header too large: the most is " +
                                     std::to_string(kHttpHeaderLimit) + " bytes"};
        case http::error::body_limit:
            return Refusal{.status = http::status::payload_too_large,
                           .reason = "request body too large: the most is " +
                                     std::to_string(kHttpBodyLimit) + " bytes"};
        // The parser stops at the field that conflicts with those before it.
        case http::error::bad_content_length:
            // Content-Length: 5 followed by a second one has length_before set and reports two
            // headers. With neither field before it, the value itself was at fault.
            if (encoding_before) return bad_request("both Transfer-Encoding and Content-Length");
            if (length_before) return bad_request("two Content-Length headers");
            return bad_request("a Content-Length that is not a length");
        case http::error::bad_transfer_encoding:
            if (length_before) return bad_request("both Transfer-Encoding and Content-Length");
            return bad_request("Transfer-Encoding given twice");
        // Other parse errors, such as a malformed request line, become a 400 carrying Beast's own
        // message.
        default:
            return bad_request(error.message());
    }
}

}  // namespace live
