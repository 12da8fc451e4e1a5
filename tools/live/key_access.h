// Who may use a server that wants a key (server_options.h). A request whose
// address carries the key (?key=...) is answered 303 to the same address
// without it, with the key set as a cookie; from then on the cookie lets
// that browser in, WebSocket upgrades included. Anything else is refused
// (403) with a short page saying how to get in.
//
// The cookie is HttpOnly (no script reads it), SameSite=Strict (no other
// site's page makes the browser send it), Path=/, kept 400 days so screens
// stay in across restarts, and named after the port so two servers on one
// machine keep theirs apart. It is not Secure: the server speaks plain HTTP.
// Keys are compared in constant time; no message of the server holds one.
#pragma once

#include <boost/beast/http/fields.hpp>
#include <boost/beast/http/message.hpp>
#include <string>
#include <string_view>

namespace live {

enum class KeyVerdict {
    let_in,    // the cookie holds the key
    exchange,  // the address holds the key: answer 303 to `location` with the cookie
    refuse,    // no key, or a wrong one
};

struct KeyCheck {
    KeyVerdict verdict = KeyVerdict::refuse;
    std::string location;  // the target without its key
};

KeyCheck check_key(const boost::beast::http::request_header<>& request, const std::string& key,
                   unsigned short port);

// The Set-Cookie value that lets a browser in.
std::string key_cookie(const std::string& key, unsigned short port);

// The 403 page for a request without the key.
std::string key_page();

// Whether `given` is `secret`, taking as long whatever they hold.
bool same_secret(std::string_view given, std::string_view secret);

}  // namespace live
