// A flight feed as a source of a panel's ticks: the newest packet of its
// packet source, live or recorded, made into settings by its mapping. The
// panel run gives it the variables its mapping names (tools/run/panel_run.h);
// between packets, and while the feed is lost, they keep their last
// values. It also says whether the simulator's panel lights are on, when
// the mapping follows them, and counts what the mapping held to a range.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/feed/feed_mapping.h"
#include "tools/feed/packet_source.h"
#include "tools/run/tick_input.h"

namespace feed {

// What a feed is called where the page and refusals name it.
inline constexpr const char* kFlightGear = "FlightGear";

class FlightFeed : public run::TickSource {
  public:
    // Both must outlive the feed.
    FlightFeed(const FeedMapping& mapping, PacketSource& packets);

    run::TickInput advance(double seconds) override;

    const FeedMapping& mapping() const { return mapping_; }
    FeedStatus status() const { return packets_.status(); }
    // The panel lights as the newest packet had them, when mapped.
    std::optional<bool> night() const { return night_; }
    std::uint64_t held_to_range() const { return held_to_range_; }

  private:
    const FeedMapping& mapping_;
    PacketSource& packets_;
    std::optional<bool> night_;
    std::uint64_t held_to_range_ = 0;
};

}  // namespace feed
