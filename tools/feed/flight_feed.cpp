/*
 * Passes the newest packet's values through the mapping into a tick's settings, adding up held
 * values and remembering the panel lights.
 */
#include "tools/feed/flight_feed.h"

#include "host/variables/variable_store.h"

namespace feed {

FlightFeed::FlightFeed(const FeedMapping& mapping, PacketSource& packets)
    : mapping_(mapping), packets_(packets) {}

run::TickInput FlightFeed::advance(double seconds) {
    run::TickInput due;
    const std::optional<std::vector<double>> values = packets_.advance(seconds);
    // No new packet gives an empty input, leaving night_ and the count as they were.
    if (!values) return due;
    FeedReading reading = read_values(mapping_, *values, host::variables());
    held_to_range_ += reading.held_to_range;
    if (reading.night) night_ = reading.night;
    due.settings = std::move(reading.settings);
    return due;
}

}  // namespace feed
