#include "tools/feed/packet_source.h"

#include <cmath>
#include <numeric>

namespace feed {

std::uint64_t FeedCounts::refused_total() const {
    return std::accumulate(refused.begin(), refused.end(), std::uint64_t{0}) + from_elsewhere +
           bad_lines;
}

void ArrivalRate::arrived(double now) {
    if (now - bucket_start_ >= 1.0) {
        // A whole second passed: the bucket just ended is the rate, unless
        // more than one passed, when the last second had none.
        last_bucket_ = now - bucket_start_ < 2.0 ? in_bucket_ : 0;
        bucket_start_ = std::floor(now);
        in_bucket_ = 0;
    }
    ++in_bucket_;
    last_arrival_ = now;
}

double ArrivalRate::per_second(double now) const {
    if (now - bucket_start_ >= 2.0) return 0.0;
    if (now - bucket_start_ >= 1.0) return static_cast<double>(in_bucket_);
    return static_cast<double>(last_bucket_);
}

std::optional<double> ArrivalRate::since_last(double now) const {
    if (!last_arrival_) return std::nullopt;
    return now - *last_arrival_;
}

}  // namespace feed
