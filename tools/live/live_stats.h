// Counters the server keeps as it runs, read by /stats.json: what the
// simulation did and what it cost, what the network side sent. Each is
// written by one thread and read by any.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace live {

struct LiveStats {
    // The simulation thread.
    std::atomic<std::uint64_t> ticks{0};
    std::atomic<std::uint64_t> frames_published{0};  // ticks whose frame changed
    std::atomic<std::uint64_t> tick_cpu_ns{0};       // update, draw, publishing
    std::atomic<std::uint64_t> draw_cpu_ns{0};       // the host's drawing of the frames alone
    std::atomic<std::uint64_t> sound_chunks{0};
    std::atomic<std::uint64_t> sound_frames{0};
    std::atomic<std::uint64_t> late_ticks{0};  // ticks begun more than a tick late
    std::atomic<std::uint64_t> commands{0};
    std::atomic<std::uint64_t> refused_commands{0};  // read well, but not carried out
    // A flight feed's packets, as the simulation last saw its counts.
    std::atomic<std::uint64_t> feed_packets{0};
    std::atomic<std::uint64_t> feed_applied{0};
    std::atomic<std::uint64_t> feed_superseded{0};
    std::atomic<std::uint64_t> feed_refused{0};
    std::atomic<std::uint64_t> feed_held_to_range{0};
    // The network thread.
    std::atomic<std::uint64_t> frame_messages{0};
    std::atomic<std::uint64_t> frame_bytes{0};
    std::atomic<std::uint64_t> full_frame_bytes{0};   // the same frames sent whole, raw
    std::atomic<std::uint64_t> frame_send_cpu_ns{0};  // choosing and encoding tiles
    std::atomic<std::uint64_t> frames_skipped{0};     // newer frames sent in their place
    std::atomic<std::uint64_t> sound_bytes{0};
    std::atomic<std::uint64_t> sound_chunks_dropped{0};
    std::atomic<std::uint64_t> control_bytes{0};
    std::atomic<std::uint64_t> refused_messages{0};
    std::atomic<std::uint64_t> refused_connections{0};
    std::atomic<std::uint64_t> connections{0};  // open now
    std::atomic<std::uint64_t> connections_total{0};
    std::atomic<std::uint64_t> websockets{0};    // open now, of the connections
    std::atomic<std::uint64_t> queued_bytes{0};  // written to sockets, not yet taken

    std::string json() const;
};

// The processor time of the calling thread, in nanoseconds.
std::uint64_t thread_cpu_ns();

}  // namespace live
