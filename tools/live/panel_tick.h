// One tick of a running panel, as both the live panel and a film make it:
// the scenario's settings and clicks due by then, the host's count of ticks,
// then one update of every gauge, so needles move by their speed limits.
#pragma once

#include <cstdint>

#include "host/panels/panel.h"
#include "scenario.h"

namespace live {

// The host updates its gauges this many times a second.
inline constexpr int kTicksPerSecond = 18;
inline constexpr double kTickSeconds = 1.0 / kTicksPerSecond;
// The variable that counts the host's updates.
inline constexpr std::uint32_t kTicksToken = 1;

// Moves the player on by one tick and applies what falls due, then updates
// the panel; `tick` is the tick's number from 1.
void tick_panel(host::Panel& panel, ScenarioPlayer& player, std::uint64_t tick);

}  // namespace live
