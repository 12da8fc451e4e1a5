/*
 * Decides whether a request brings the server's key. check_key looks at the address first: a key
 * parameter there settles the matter, rightly or wrongly, and only without one are the cookies
 * searched. Both ways compare through same_secret, and cookie_name serves for setting the cookie
 * as well as finding it, so the two cannot drift apart. The text is taken apart as views into the
 * request, which must outlive them.
 */
#include "tools/live/key_access.h"

#include <vector>

#include "tools/live/text_split.h"

namespace live {
namespace {

namespace http = boost::beast::http;

constexpr std::string_view kKeyParameter = "key";
// 400 days, the longest a browser keeps a cookie.
constexpr long kCookieSeconds = 400L * 24 * 60 * 60;

std::string_view view_of(boost::beast::string_view text) {
    return {text.data(), text.size()};
}

std::string cookie_name(unsigned short port) {
    return "gaugeview_key_" + std::to_string(port);
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool cookie_holds_key(const http::request_header<>& request, const std::string& key,
                      unsigned short port) {
    const std::string name = cookie_name(port);
    // A request may carry several Cookie fields, and one field several cookies; a wrong value
    // under the right name does not end the search, since a later one may match.
    const auto [first, last] = request.equal_range(http::field::cookie);
    for (auto field = first; field != last; ++field) {
        for (const std::string_view pair : split(view_of(field->value()), ';')) {
            const std::string_view cookie = trimmed(pair);
            const auto equals = cookie.find('=');
            if (equals == std::string_view::npos || cookie.substr(0, equals) != name) continue;
            if (same_secret(cookie.substr(equals + 1), key)) return true;
        }
    }
    return false;
}

}  // namespace

KeyCheck check_key(const http::request_header<>& request, const std::string& key,
                   unsigned short port) {
    const std::string_view target = view_of(request.target());
    const auto question = target.find('?');
    if (question != std::string_view::npos) {
        std::string rest;
        bool given = false;
        bool right = false;
        for (const std::string_view parameter : split(target.substr(question + 1), '&')) {
            const auto equals = parameter.find('=');
            // Without '=' equals is npos and the whole parameter is the name: a bare "key" counts
            // as given, with an empty value.
            if (parameter.substr(0, equals) == kKeyParameter) {
                const std::string_view value = equals == std::string_view::npos
                                                   ? std::string_view()
                                                   : parameter.substr(equals + 1);
                const bool matches = same_secret(value, key);
                // With several key parameters each must be right: a right one followed by a wrong
                // one is refused.
                right = given ? right && matches : matches;
                given = true;
                continue;
            }
            // "/view?key=K&a=1&b=2" with the right key K goes on to "/view?a=1&b=2".
            rest += (rest.empty() ? "" : "&") + std::string(parameter);
        }
        if (given) {
            // A wrong key in the address is refused even if the browser's cookie is right.
            if (!right) return {};
            return {.verdict = KeyVerdict::exchange,
                    .location =
                        std::string(target.substr(0, question)) + (rest.empty() ? "" : "?" + rest)};
        }
    }
    if (cookie_holds_key(request, key, port))
        return {.verdict = KeyVerdict::let_in, .location = {}};
    return {};
}

std::string key_cookie(const std::string& key, unsigned short port) {
    return cookie_name(port) + "=" + key + "; Path=/; Max-Age=" + std::to_string(kCookieSeconds) +
           "; HttpOnly; SameSite=Strict";
}

std::string key_page() {
    return "<!doctype html>\n<meta charset=\"utf-8\">\n<title>gaugeview: the key is "
           "needed</title>\n"
           "<h1>This panel needs its key</h1>\n"
           "<p>gaugeview serves this panel to the local network only to browsers that bring its "
           "key. Open one of the addresses it printed when it started (they end in "
           "<code>?key=</code> and the key), or scan the QR code it showed, in this browser; the "
           "browser keeps the key from then on.</p>\n";
}

bool same_secret(std::string_view given, std::string_view secret) {
    // Every byte of the secret is compared, whatever the given text holds:
    // nothing ends the comparison early.
    volatile unsigned char difference = given.size() == secret.size() ? 0 : 1;
    // The rounds follow the secret's length; a shorter text reads as zeros past its end, and a
    // length that differs has already set a bit that the "or" below cannot clear.
    for (std::size_t i = 0; i < secret.size(); ++i) {
        const unsigned char other = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        difference = difference | (static_cast<unsigned char>(secret[i]) ^ other);
    }
    return difference == 0;
}

}  // namespace live
