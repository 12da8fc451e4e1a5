// Drawing a gauge's installed tree onto a canvas, element by element in
// drawing order: face and icons placed at their position, needles turned
// about their pivot to the direction they have reached, the sprite turned
// about its pivot and seen through its window disc. Pure black is left
// undrawn in every element that uses transparency. By night the elements
// that are not luminous are dimmed to kNightBrightness.
//
// Any element can be drawn clipped to a rectangle of the canvas, giving
// there the very pixels of drawing it whole; what it looks like now
// (ElementLook) and the pixels it covers (element_reach) tell a frame what
// to redraw.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "frame/abi.h"
#include "host/bitmaps/rect.h"
#include "host/bitmaps/surface.h"
#include "host/drawing/element_state.h"

namespace host {

inline constexpr std::uint32_t kNightBrightness = 77;  // of 256: about 30 %

// Draws the elements (in drawing order) with what the host keeps for each:
// states[i] belongs to elements[i]. With target.part, only the frame's
// rectangles are drawn (element_drawing.h's FramePart).
void draw_elements(const std::vector<ELEMENT_HEADER*>& elements, std::vector<ElementState>& states,
                   const DrawTarget& target);

// One element onto the surface, only inside `clip`.
void draw_element(ELEMENT_HEADER& element, ElementState& state, const Surface& surface,
                  const Placement& placement, Lighting lighting, const Rect& clip);

std::uint32_t brightness_of(const ELEMENT_HEADER& element, Lighting lighting);

// Whether the element looks the same whatever its gauge's variables do: a
// face, an icon of one frame (an overlay), an element the host cannot draw.
bool is_still(const ELEMENT_HEADER& element);

// What decides an element's pixels besides its pictures, its gauge's
// placement and the light: two equal looks draw the same pixels.
struct ElementLook {
    int frame = -1;        // icons: the frame drawn
    bool pointed = false;  // needles: drawn at `angle`
    double angle = 0.0;    // needles: the direction; sprites: the turn
    double shift_x = 0.0;  // sprites
    double shift_y = 0.0;
    friend bool operator==(const ElementLook&, const ElementLook&) = default;
};
ElementLook look_of(const ELEMENT_HEADER& element, const ElementState& state);

// The canvas pixels the element covers as it stands, for a gauge drawn with
// `placement`: drawing it changes no pixel outside. Empty when it draws
// nothing.
Rect element_reach(ELEMENT_HEADER& element, ElementState& state, const Placement& placement);

// A face or an icon that lands pixel on pixel, as it lands; otherwise nothing.
std::optional<FlatPicture> flat_picture(ELEMENT_HEADER& element, ElementState& state,
                                        const Placement& placement);

// The bytes of its pictures, their reductions and resampled copies.
std::size_t picture_bytes(const ElementState& state);

}  // namespace host
