// Drawing a gauge's installed tree onto a canvas, element by element in
// drawing order: face and icons placed at their position, needles turned
// about their pivot to the direction they have reached, the sprite turned
// about its pivot and seen through its window disc. Pure black is left
// undrawn in every element that uses transparency. By night the elements
// that are not luminous are dimmed to kNightBrightness.
#pragma once

#include "host/gauge_state.h"

namespace host {

inline constexpr std::uint32_t kNightBrightness = 77;  // of 256: about 30 %

void draw_elements(GaugeState& state, const DrawTarget& target);

}  // namespace host
