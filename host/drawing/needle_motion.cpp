#include "host/drawing/needle_motion.h"

#include <cmath>
#include <numbers>

namespace host {

double step_toward(double angle, double target, std::uint32_t max_degrees_per_second) {
    if (max_degrees_per_second == 0) return target;
    const double largest_step =
        max_degrees_per_second * (std::numbers::pi / 180.0) / kUpdatesPerSecond;
    const double remaining = target - angle;
    // A needle a rounding error short of its target is there.
    constexpr double kRoundingSlack = 1e-9;
    if (std::fabs(remaining) <= largest_step * (1.0 + kRoundingSlack)) return target;
    return remaining > 0.0 ? angle + largest_step : angle - largest_step;
}

}  // namespace host
