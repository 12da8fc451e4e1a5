/*
 * Turns bind text into one IP address, judges whether that address may go without a key, and
 * spells out the page addresses that lead to it. resolve_bind tries the text as a numeric address
 * first and asks the resolver only when that fails, so a literal costs no lookup. page_addresses
 * hands a specific address straight to page_address and expands an unspecified one through the
 * list of interfaces. Nothing is kept between calls, so each expansion sees the interfaces as they
 * are then.
 */
#include "tools/live/listen_address.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <cstring>

#include "host/host_error.h"

namespace live {
namespace {

namespace ip = boost::asio::ip;

// The addresses of the interfaces that are up, in the order the system
// lists them.
std::vector<ip::address> interface_addresses() {
    std::vector<ip::address> found;
    ifaddrs* list = nullptr;
    // A failed listing gives an empty result, not an error; page_addresses then falls back to the
    // bound address.
    if (getifaddrs(&list) != 0) return found;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || (entry->ifa_flags & IFF_UP) == 0) continue;
        if (entry->ifa_addr->sa_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            // s_addr is in network byte order while address_v4 takes a host-order number; the IPv6
            // bytes below need no such turn.
            found.push_back(ip::address_v4(ntohl(in->sin_addr.s_addr)));
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            ip::address_v6::bytes_type bytes;
            std::memcpy(bytes.data(), in6->sin6_addr.s6_addr, bytes.size());
            found.push_back(ip::address_v6(bytes));
        }
    }
    freeifaddrs(list);
    return found;
}

}  // namespace

ip::address resolve_bind(const std::string& bind) {
    boost::system::error_code error;
    const ip::address numeric = ip::make_address(bind, error);
    if (!error) return numeric;
    boost::asio::io_context io;
    ip::tcp::resolver resolver(io);
    const auto results = resolver.resolve(bind, "", ip::tcp::resolver::passive, error);
    if (error || results.empty()) {
        throw host::Error("cannot listen on " + bind + ": no such address or name (" +
                          (error ? error.message() : std::string("no address")) + ")");
    }
    // IPv4 first: localhost is 127.0.0.1, as the pages' addresses say.
    for (const auto& result : results) {
        if (result.endpoint().address().is_v4()) return result.endpoint().address();
    }
    return results.begin()->endpoint().address();
}

bool served_without_key(const ip::address& address) {
    return address == ip::address(ip::address_v4::loopback()) ||
           address == ip::address(ip::address_v6::loopback());
}

std::string page_address(const ip::address& address, unsigned short port) {
    // The brackets keep an IPv6 address's own colons apart from the one before the port.
    const std::string host =
        address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
    return "http://" + host + ":" + std::to_string(port) + "/";
}

std::vector<std::string> page_addresses(const ip::address& bound, unsigned short port) {
    if (!bound.is_unspecified()) return {page_address(bound, port)};
    std::vector<ip::address> chosen;
    for (const ip::address& address : interface_addresses()) {
        if (address.is_v6() &&
            (bound.is_v4() || address.to_v6().is_link_local() || address.to_v6().is_v4_mapped())) {
            continue;
        }
        // The same address may sit on two interfaces; it is listed once, at its first place.
        if (std::find(chosen.begin(), chosen.end(), address) == chosen.end()) {
            chosen.push_back(address);
        }
    }
    // Addresses other machines can open first; this machine's own last.
    std::stable_partition(chosen.begin(), chosen.end(),
                          [](const ip::address& address) { return !address.is_loopback(); });
    std::vector<std::string> pages;
    for (const ip::address& address : chosen) pages.push_back(page_address(address, port));
    // With no usable interface the unspecified address itself is given, so the result is never
    // empty.
    if (pages.empty()) pages.push_back(page_address(bound, port));
    return pages;
}

}  // namespace live
