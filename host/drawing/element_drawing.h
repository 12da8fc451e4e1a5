// Drawing a gauge's installed tree onto a canvas, element by element in
// drawing order: face and icons placed at their position, needles turned
// about their pivot to the direction they have reached, the sprite turned
// about its pivot and seen through its window disc. Pure black is left
// undrawn in every element that uses transparency. By night the elements
// that are not luminous are dimmed to kNightBrightness.
#pragma once

#include <vector>

#include "frame/abi.h"
#include "host/drawing/element_state.h"

namespace host {

inline constexpr std::uint32_t kNightBrightness = 77;  // of 256: about 30 %

// Draws the elements (in drawing order) with what the host keeps for each:
// states[i] belongs to elements[i].
void draw_elements(const std::vector<ELEMENT_HEADER*>& elements, std::vector<ElementState>& states,
                   const DrawTarget& target);

}  // namespace host
