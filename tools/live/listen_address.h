// Where the server listens, and the addresses a browser reaches it at.
// --bind takes an address or a name, resolved here (localhost to the
// loopback address). Only 127.0.0.1 and ::1 are served without a key: any
// other address, another loopback address included, may be reached by
// something other than this user's own browser, so there every request
// needs the key (server_options.h).
//
// The pages' addresses: for 0.0.0.0 every IPv4 address of an interface that
// is up, the loopback address last; for :: every IPv6 address that a browser
// can open (not link-local) and every IPv4 one; for any other address, that
// address.
#pragma once

#include <boost/asio/ip/address.hpp>
#include <string>
#include <vector>

namespace live {

// Throws host::Error ("cannot listen on cockpit: no such address or name
// (...)") when `bind` is neither.
boost::asio::ip::address resolve_bind(const std::string& bind);

bool served_without_key(const boost::asio::ip::address& address);

// "http://192.168.1.20:8080/", "http://[fd00::1]:8080/".
std::string page_address(const boost::asio::ip::address& address, unsigned short port);
std::vector<std::string> page_addresses(const boost::asio::ip::address& bound, unsigned short port);

}  // namespace live
