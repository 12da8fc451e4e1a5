/*
 * Builds a replayed flight in the order its parts need one another, the protocol first and the
 * feed last.
 */
#include "tools/feed/replayed_flight.h"

namespace feed {

std::unique_ptr<ReplayedFlight> open_replayed_flight(const std::string& recording,
                                                     const std::string& protocol,
                                                     const std::string& mapping, bool loop) {
    // Put on the heap before it is filled: the replay keeps a reference to the protocol inside it.
    auto replayed = std::make_unique<ReplayedFlight>();
    replayed->protocol = read_generic_protocol(protocol);
    replayed->mapping = read_feed_mapping(mapping, replayed->protocol);
    replayed->replay = std::make_unique<RecordingReplay>(recording, replayed->protocol, loop);
    replayed->flight = std::make_unique<FlightFeed>(replayed->mapping, *replayed->replay);
    return replayed;
}

}  // namespace feed
