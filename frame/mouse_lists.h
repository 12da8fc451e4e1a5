// The entries of a mouse list: one tooltip area over the whole face, the
// click areas inside it, the end of the tooltip area and the end of the
// list. The tooltip area's all-zero box covers the face; its help id names
// the host's tooltip text, 0 for none.
//
// Most gauges carry a tooltip alone (make_tooltip_list); a gauge that can be
// operated lists its click areas between the tooltip area and its end:
//
//     MOUSERECT mouse_list[] = {
//         frame::tooltip_area(kHelpId),
//         frame::click_area(0, 0, 29, 47, switch_mouse_cb),
//         frame::end_of_tooltip_area(),
//         frame::end_of_list(),
//     };
#pragma once

#include <array>
#include <cstdint>

#include "frame/abi.h"

namespace frame {

inline constexpr std::uint32_t kNoTooltip = 0;

constexpr MOUSERECT tooltip_area(std::uint32_t help_id) {
    return MOUSERECT{.type = MOUSE_RECT_PARENT, .cursor = CURSOR_NONE, .help_id = help_id};
}

// A box in face-bitmap pixels that answers a single left click with its callback.
constexpr MOUSERECT click_area(std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height, MouseCallback callback) {
    return MOUSERECT{.type = MOUSE_RECT_CHILD,
                     .x = x,
                     .y = y,
                     .width = width,
                     .height = height,
                     .cursor = CURSOR_HAND,
                     .help_id = 0,
                     .mouse_flags = MOUSE_LEFTSINGLE,
                     .callback = callback};
}

constexpr MOUSERECT end_of_tooltip_area() {
    return MOUSERECT{.type = MOUSE_RECT_END_PARENT, .cursor = CURSOR_NONE};
}

constexpr MOUSERECT end_of_list() {
    return MOUSERECT{.type = MOUSE_RECT_EOL, .cursor = CURSOR_NONE};
}

// A tooltip and no click areas: tooltip area, its end, end of list.
using TooltipList = std::array<MOUSERECT, 3>;

constexpr TooltipList make_tooltip_list(std::uint32_t help_id) {
    return TooltipList{{tooltip_area(help_id), end_of_tooltip_area(), end_of_list()}};
}

}  // namespace frame
