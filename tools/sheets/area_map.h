// A gauge's mouse areas as its proof sheet lists them: every tooltip and
// click area of its mouse list, numbered in list order, with its box in face
// pixels, its cursor, what a click on it does (seen by clicking it on a
// freshly loaded gauge) and the tooltip text that shows over it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/abi.h"

namespace sheets {

struct MouseAreaRow {
    int number;  // from 1, in list order
    bool click_area;
    bool whole_face;  // a tooltip area whose all-zero box covers the whole face
    // In face pixels.
    int x;
    int y;
    int width;
    int height;
    std::uint32_t help_id;  // of the tooltip text, 0 for none
    std::string cursor;     // "hand", "none"
    std::string effect;     // what a left click does, or "" for a tooltip area
    std::string tooltip;    // the help text shown over it, or "" for none
};

// The areas of the module at `path`. Each click area is clicked at its
// centre on the module loaded afresh, started with the host's variables as
// they stand, and the frames, needle values and sounds before and after
// are compared.
std::vector<MouseAreaRow> mouse_areas(const std::string& path);

// The area as the sheet's legend and `gaugeview info` describe it, after its
// number: its kind, its box (x, y) width x height in face pixels, its
// cursor, what a click on it does and its tooltip:
//     click area, (73, 323) 71 x 64, cursor hand: icon 4000 to frame 0 (bitmap 4000); plays a
//     sound, tooltip "Fuel Quantity"
std::string area_legend(const MouseAreaRow& area);

}  // namespace sheets
