// The open-file limit, raised for the server: every connection is a file.
// At start, serve raises the soft limit to the hard one (a soft limit of
// 1024 is meant for small programs) and, when even the hard one is below
// what the connection cap needs, takes fewer connections and says so.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace live {

// Files the program holds besides its connections: the listener, the event
// queue, standard streams, the sound device, what libraries open.
inline constexpr std::size_t kFilesBesideConnections = 64;

struct ConnectionRoom {
    std::size_t connections;             // how many of those wanted fit
    std::optional<std::string> warning;  // when fewer than all do
};

// Raises the soft limit to the hard one; how many of `wanted` connections
// fit under it.
ConnectionRoom room_for_connections(std::size_t wanted);

}  // namespace live
