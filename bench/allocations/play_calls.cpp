/*
 * Sums up one click's platform calls as plays by grouping status queries and Play calls by buffer.
 */
#include "bench/allocations/play_calls.h"

#include <algorithm>
#include <map>
#include <string>

namespace bench {

void add_plays(PlayCalls& totals, const std::vector<platform::LoggedCall>& click_calls) {
    struct OnBuffer {
        std::uint64_t status_queries = 0;
        std::uint64_t play_calls = 0;
    };
    // Two GetStatus and one Play on the same buffer make one play with two queries. Buffers with
    // neither call get no entry, so a mere stop adds nothing.
    std::map<std::string, OnBuffer> buffers;
    for (const platform::LoggedCall& call : click_calls) {
        if (call.method == "GetStatus") ++buffers[call.object].status_queries;
        if (call.method == "Play") ++buffers[call.object].play_calls;
    }
    for (const auto& [buffer, calls] : buffers) {
        ++totals.plays;
        totals.status_queries += calls.status_queries;
        totals.play_calls += calls.play_calls;
        totals.most_status_queries = std::max(totals.most_status_queries, calls.status_queries);
        totals.most_play_calls = std::max(totals.most_play_calls, calls.play_calls);
    }
}

}  // namespace bench
