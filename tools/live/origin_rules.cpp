/*
 * Checks the Host and Origin texts of a request against the port and the kind of names the server
 * accepts. host_allowed splits the host into name and port, compares the port, then tries the name
 * as localhost, as a numeric address and, where allowed, as a host name through valid_host_name.
 * origin_allowed compares with the host text as given, so that text needs its own check by
 * host_allowed.
 */
#include "tools/live/origin_rules.h"

#include <boost/asio/ip/address.hpp>
#include <charconv>
#include <string>

namespace live {

namespace {

constexpr std::size_t kLongestName = 253;
constexpr std::size_t kLongestLabel = 63;

bool name_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

bool valid_host_name(std::string_view name) {
    if (name.empty() || name.size() > kLongestName) return false;
    while (true) {
        const auto dot = name.find('.');
        // Without a dot, find gives npos and substr takes all that is left, which is the last
        // label.
        const std::string_view label = name.substr(0, dot);
        if (label.empty() || label.size() > kLongestLabel || label.front() == '-' ||
            label.back() == '-') {
            return false;
        }
        for (const char c : label) {
            if (!name_character(c)) return false;
        }
        if (dot == std::string_view::npos) return true;
        // After a final dot nothing is left, so the next round finds an empty label and refuses
        // "cockpit.", as it does "cockpit..local".
        name.remove_prefix(dot + 1);
    }
}

bool host_allowed(std::string_view host, unsigned short port, HostNames names) {
    std::string_view name = host;
    std::string_view port_text;
    // An IPv6 address has colons of its own, so its port is looked for only after the closing
    // bracket.
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string_view::npos) return false;
        name = host.substr(1, close - 1);
        const std::string_view rest = host.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            port_text = rest.substr(1);
        }
    } else {
        const auto colon = host.rfind(':');
        if (colon != std::string_view::npos) {
            name = host.substr(0, colon);
            port_text = host.substr(colon + 1);
        }
    }
    // HTTP's default port, which stands when the host has no colon at all.
    unsigned given_port = 80;
    if (!port_text.empty() || host.find(':') != std::string_view::npos) {
        const auto [end, problem] =
            std::from_chars(port_text.data(), port_text.data() + port_text.size(), given_port);
        // The port must be a number to its last character: "80x" and a bare colon at the end are
        // refused.
        if (port_text.empty() || problem != std::errc() ||
            end != port_text.data() + port_text.size()) {
            return false;
        }
    }
    if (given_port != port) return false;
    if (name == "localhost") return true;
    boost::system::error_code error;
    boost::asio::ip::make_address(std::string(name), error);
    if (!error) return true;
    // valid_host_name refuses an empty name before host.front() is reached, which an empty host
    // could not answer.
    return names == HostNames::allowed && valid_host_name(name) && host.front() != '[';
}

bool origin_allowed(std::string_view origin, std::string_view host) {
    return origin == "http://" + std::string(host);
}

}  // namespace live
