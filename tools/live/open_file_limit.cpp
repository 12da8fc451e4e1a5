/*
 * Raises the process's soft open-file limit as far as it may go, then works out how many
 * connections fit under it.
 */
#include "tools/live/open_file_limit.h"

#include <sys/resource.h>

#include <algorithm>

namespace live {

ConnectionRoom room_for_connections(std::size_t wanted) {
    rlimit limit{};
    // When the limit cannot be read, the wanted number is granted without a warning.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return {.connections = wanted, .warning = {}};
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        // Only a successful raise is taken over; otherwise the old soft limit goes on counting.
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    const std::size_t needed = wanted + kFilesBesideConnections;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= needed) {
        return {.connections = wanted, .warning = {}};
    }
    const std::size_t files = static_cast<std::size_t>(limit.rlim_cur);
    // 1000 files leave 1000 - 64 = 936 connections. At 128 or fewer, half is taken, so 100 files
    // give 50 and the subtraction cannot wrap below zero.
    const std::size_t fit =
        files > 2 * kFilesBesideConnections ? files - kFilesBesideConnections : files / 2;
    const std::size_t connections = std::min(wanted, fit);
    return {.connections = connections,
            .warning = "the open-file limit is " + std::to_string(files) +
                       (limit.rlim_cur == limit.rlim_max ? " (its hard limit)" : "") +
                       ", fewer than the " + std::to_string(needed) + " that " +
                       std::to_string(wanted) + " connections need: serving at most " +
                       std::to_string(connections) + " (raise it with ulimit -Hn or limits.conf)"};
}

}  // namespace live
