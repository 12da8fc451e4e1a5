// A recorded flight replayed: its protocol and mapping read, the recording
// played through them as a source of a panel's ticks. A film is made of
// one (gaugeview film --feed-file), and a served panel may run one
// (gaugeview serve --feed-file).
#pragma once

#include <memory>
#include <string>

#include "tools/feed/feed_mapping.h"
#include "tools/feed/flight_feed.h"
#include "tools/feed/generic_protocol.h"
#include "tools/feed/recording_replay.h"

namespace feed {

// Declared in the order they are made; the later ones refer to the
// earlier, so it is held where it was made and never moved.
struct ReplayedFlight {
    GenericProtocol protocol;
    FeedMapping mapping;
    std::unique_ptr<RecordingReplay> replay;
    std::unique_ptr<FlightFeed> flight;
};

// Reads the protocol file, then the mapping, then opens the recording;
// throws host::Error as each of those does.
std::unique_ptr<ReplayedFlight> open_replayed_flight(const std::string& recording,
                                                     const std::string& protocol,
                                                     const std::string& mapping, bool loop);

}  // namespace feed
