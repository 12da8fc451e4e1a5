/*
 * Writes the server's counters out as one JSON object and reads the processor clock that its cost
 * figures are measured with. The counters are atomics loaded one after another without a lock, so
 * each value is whole, but together they are no snapshot of a single moment.
 */
#include "tools/live/live_stats.h"

#include <ctime>
#include <nlohmann/json.hpp>

namespace live {

std::string LiveStats::json() const {
    // A list made only of pairs that start with a string becomes a JSON object, so each entry must
    // keep that form.
    const nlohmann::json stats = {
        {"ticks", ticks.load()},
        {"frames_published", frames_published.load()},
        {"tick_cpu_ns", tick_cpu_ns.load()},
        {"draw_cpu_ns", draw_cpu_ns.load()},
        {"sound_chunks", sound_chunks.load()},
        {"sound_frames", sound_frames.load()},
        {"late_ticks", late_ticks.load()},
        {"commands", commands.load()},
        {"frame_messages", frame_messages.load()},
        {"frame_bytes", frame_bytes.load()},
        {"full_frame_bytes", full_frame_bytes.load()},
        {"frame_send_cpu_ns", frame_send_cpu_ns.load()},
        {"frames_skipped", frames_skipped.load()},
        {"sound_bytes", sound_bytes.load()},
        {"sound_chunks_dropped", sound_chunks_dropped.load()},
        {"control_bytes", control_bytes.load()},
        {"refused_messages", refused_messages.load()},
        {"refused_commands", refused_commands.load()},
        {"feed_packets", feed_packets.load()},
        {"feed_applied", feed_applied.load()},
        {"feed_superseded", feed_superseded.load()},
        {"feed_refused", feed_refused.load()},
        {"feed_held_to_range", feed_held_to_range.load()},
        {"refused_connections", refused_connections.load()},
        {"connections", connections.load()},
        {"connections_total", connections_total.load()},
        {"websockets", websockets.load()},
        {"queued_bytes", queued_bytes.load()},
    };
    return stats.dump();
}

std::uint64_t thread_cpu_ns() {
    // This clock stands still while the thread sleeps, so a cost is the difference of two readings
    // taken on the same thread.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Widened to 64 bits before multiplying: 2 s and 5 ns give 2000000005.
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u +
           static_cast<std::uint64_t>(now.tv_nsec);
}

}  // namespace live
