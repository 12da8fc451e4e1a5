// Where the mouse means something on a gauge. A mouse list is a parent area
// (its all-zero box covering the whole face) holding click areas; boxes are
// face-bitmap pixels against the face size the list was installed with. A
// box holds the points from its left and top edges up to, not including,
// its right and bottom edges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "frame/abi.h"
#include "host/drawing/placement.h"

namespace host {

// A list longer than this without its end entry is taken for a broken one.
inline constexpr std::size_t kMaxMouseRects = 256;

// The number of entries before MOUSE_RECT_EOL, or nothing when there is no
// end within kMaxMouseRects.
std::optional<std::size_t> mouse_list_length(const MOUSERECT* list);

struct MouseSpot {
    bool on_gauge = false;                  // inside a parent area
    std::int32_t cursor = CURSOR_NONE;      // the hand over a click area
    std::uint32_t help_id = 0;              // the parent area's tooltip, 0 for none
    const MOUSERECT* click_area = nullptr;  // the click area under the point, if any
};

// An area's box in face pixels (of the face size the list was installed
// with): a parent's all-zero box covers the whole face.
struct MouseBox {
    double x, y, width, height;
    bool holds(double px, double py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};
bool covers_whole_face(const MOUSERECT& area);
MouseBox mouse_box(const MOUSERECT& area, Size face_size);

// What lies under a point given in face pixels.
MouseSpot mouse_spot(const MOUSERECT* list, Size face_size, double face_x, double face_y);

}  // namespace host
