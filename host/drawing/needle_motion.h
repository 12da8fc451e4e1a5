// How fast a needle turns. The host updates its gauges 18 times a second; a
// needle's maximum speed in degrees per second limits each update's turn to
// a eighteenth of it, and 0 lets the needle reach its direction at once.
#pragma once

#include <cstdint>

namespace host {

inline constexpr int kUpdatesPerSecond = 18;

// The needle's angle after one update on its way to target (radians).
double step_toward(double angle, double target, std::uint32_t max_degrees_per_second);

}  // namespace host
