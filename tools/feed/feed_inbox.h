// A live feed's packets as they arrive: the network side reads each
// datagram (feed_packet.h) and hands it here; the simulation takes the
// newest at each tick. Only the newest is kept, so however fast packets
// come, what waits here stays one packet, and the rest are counted as
// superseded. Any thread may call any member.
#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/feed/packet_source.h"

namespace feed {

class FeedInbox : public PacketSource {
  public:
    using Clock = std::chrono::steady_clock;

    explicit FeedInbox(std::string source);
    // Where the packets come from, as the page names it, once known.
    void name_source(std::string source);

    // The network side: a packet read, or one refused and why, or a
    // datagram from an address the feed does not listen to.
    void put(std::vector<double> values, Clock::time_point arrival = Clock::now());
    void refuse(PacketProblem problem);
    void from_elsewhere();

    // The simulation.
    std::optional<std::vector<double>> advance(double seconds) override;
    FeedStatus status() const override;

  private:
    double seconds_at(Clock::time_point time) const;

    std::string source_;
    const Clock::time_point started_ = Clock::now();
    mutable std::mutex mutex_;
    std::optional<std::vector<double>> newest_;
    FeedCounts counts_;
    ArrivalRate rate_;
};

}  // namespace feed
