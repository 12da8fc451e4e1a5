// The mouse-list shape most gauges carry: one tooltip area over the whole
// face and no click areas. The parent's all-zero box covers the face; its
// help id names the host's tooltip text, 0 for none.
#pragma once

#include <array>
#include <cstdint>

#include "frame/abi.h"

namespace frame {

// Parent, end-parent, end of list.
using TooltipList = std::array<MOUSERECT, 3>;

inline constexpr std::uint32_t kNoTooltip = 0;

constexpr TooltipList make_tooltip_list(std::uint32_t help_id) {
    return TooltipList{{
        {.type = MOUSE_RECT_PARENT, .cursor = CURSOR_NONE, .help_id = help_id},
        {.type = MOUSE_RECT_END_PARENT, .cursor = CURSOR_NONE},
        {.type = MOUSE_RECT_EOL, .cursor = CURSOR_NONE},
    }};
}

}  // namespace frame
