// How the live panel's server listens and what it lets one client hold: the
// address and port, the key a browser must bring when the address is not
// this machine's own, the most connections in all, the most from one address
// still sending their request, how long a request may take to arrive, and
// whether a signal stops it. Tests set short limits; serve takes these.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace live {

inline constexpr const char* kDefaultBind = "127.0.0.1";
inline constexpr unsigned short kDefaultPort = 8080;
// Every connection, whatever it is. Beyond this one is closed as soon as it
// is accepted.
inline constexpr std::size_t kMaxConnections = 4096;
// Of those, kept for requests: WebSockets stop at the rest, so a full panel
// can still answer a new page that it is full.
inline constexpr std::size_t kConnectionsKeptForRequests = 256;
// Connections from one address that have not yet finished their request or
// upgrade. One machine may hold any number of pages open; it may not hold
// more than this many connections that say nothing.
inline constexpr std::size_t kMaxUnfinishedPerAddress = 16;
// A request's headers (and its small body) must arrive within this, counted
// from the connection's opening or from the answer before it.
inline constexpr std::chrono::milliseconds kRequestDeadline{5000};

struct ServerOptions {
    std::string bind = kDefaultBind;     // an address, or a name that resolves to one
    unsigned short port = kDefaultPort;  // 0: any free port
    // Required (as ?key= once, then the cookie it is exchanged for) on every
    // request and upgrade; the server refuses to listen anywhere but on
    // 127.0.0.1 or ::1 without one.
    std::optional<std::string> key;
    std::size_t max_connections = kMaxConnections;
    std::size_t kept_for_requests = kConnectionsKeptForRequests;
    std::size_t max_unfinished_per_address = kMaxUnfinishedPerAddress;
    std::chrono::milliseconds request_deadline = kRequestDeadline;
    bool stop_on_signals = false;  // SIGINT and SIGTERM stop run()
};

}  // namespace live
