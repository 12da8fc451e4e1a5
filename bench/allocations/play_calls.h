// The platform calls each play makes, read from the platform's call log of
// one click: a play is what a sound object does on its buffer when asked
// to play, seen as the status queries and Play calls on that buffer. A stop
// (Stop and a rewind, no query) is no play.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/call_log.h"

namespace bench {

struct PlayCalls {
    std::uint64_t plays = 0;
    std::uint64_t status_queries = 0;
    std::uint64_t play_calls = 0;
    std::uint64_t most_status_queries = 0;  // in any one play
    std::uint64_t most_play_calls = 0;
};

// Adds the plays of one click's calls.
void add_plays(PlayCalls& totals, const std::vector<platform::LoggedCall>& click_calls);

}  // namespace bench
