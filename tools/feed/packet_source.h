// Where a feed's packets come from, and what it counted of them: a live
// inbox that the network side fills as datagrams arrive (feed_inbox.h), or
// a recording replayed at the run's own time (recording_replay.h). Either
// way, at each tick the feed takes the newest packet that arrived since the
// last, and the ones before it are superseded: at most one packet's values
// are applied a tick.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/feed/feed_packet.h"

namespace feed {

// A feed silent this long is lost: the gauges keep its last values.
inline constexpr double kLostAfterSeconds = 1.0;

struct FeedCounts {
    std::uint64_t packets = 0;     // taken: read into values
    std::uint64_t applied = 0;     // the newest of a tick's, applied
    std::uint64_t superseded = 0;  // taken, but a newer one came before the tick
    std::array<std::uint64_t, kPacketProblems> refused{};  // by problem
    std::uint64_t from_elsewhere = 0;  // datagrams from an address not listened to
    std::uint64_t bad_lines = 0;       // a recording's lines that hold no packet
    std::uint64_t refused_total() const;
};

// What the page shows of a feed.
struct FeedStatus {
    std::string source;               // "FlightGear at 127.0.0.1:5500", "recording flight.fgrec"
    double packets_per_second = 0.0;  // over the last whole second
    std::optional<double> seconds_since_packet;  // none before the first
    bool lost = true;    // no packet yet, or silent for over kLostAfterSeconds
    bool ended = false;  // a recording played to its end, not looping
    FeedCounts counts;
};

class PacketSource {
  public:
    virtual ~PacketSource() = default;
    // Moves the source's time on by `seconds` (a tick) and gives the newest
    // packet's values that arrived since the last call, if any did.
    virtual std::optional<std::vector<double>> advance(double seconds) = 0;
    virtual FeedStatus status() const = 0;
};

// Packets a second over whole seconds, and the age of the last: kept by a
// source as packets arrive, in its own time.
class ArrivalRate {
  public:
    void arrived(double now);
    double per_second(double now) const;
    std::optional<double> since_last(double now) const;

  private:
    double bucket_start_ = 0.0;
    std::uint64_t in_bucket_ = 0;
    std::uint64_t last_bucket_ = 0;
    std::optional<double> last_arrival_;
};

}  // namespace feed
