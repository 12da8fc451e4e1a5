// How the live panel's server listens: the address and port, the most
// connections it keeps, whether a signal stops it.
#pragma once

#include <cstddef>
#include <string>

namespace live {

inline constexpr const char* kDefaultBind = "127.0.0.1";
inline constexpr unsigned short kDefaultPort = 8080;
// Connections beyond this are closed as soon as they are accepted.
inline constexpr std::size_t kMaxConnections = 64;

struct ServerOptions {
    std::string bind = kDefaultBind;
    unsigned short port = kDefaultPort;  // 0: any free port
    std::size_t max_connections = kMaxConnections;
    bool stop_on_signals = false;  // SIGINT and SIGTERM stop run()
};

}  // namespace live
