// Needle pictures, drawn pointing right along one row: a dark tail with an
// optional counterweight boss, the hub the needle turns about, and the
// pointer out to its end, optionally carrying a disc with a letter or digit
// that reads upright when the needle points up.
#pragma once

#include <cairo.h>

#include <optional>
#include <string_view>

#include "art/toolkit/colour.h"
#include "art/toolkit/text.h"
#include "frame/abi.h"

namespace art {

enum class PointerShape {
    kLance,  // tapering to a point
    kArrow,  // a shaft ending in an arrow head
};

struct NeedleDisc {
    double x;  // centre, on the needle's row
    double radius;
    std::string_view label;
    Rgb disc = paint::kPointerWhite;
    TextStyle label_style = {.font = Font::kSansBold, .size = 10.0, .colour = paint::kNearBlack};
};

struct NeedleStyle {
    PIXPOINT pivot;              // the hub's centre pixel; its row is the needle's row
    double pointer_end;          // x where the pointer ends (the picture's right edge, mostly)
    double pointer_width = 4.0;  // at the hub
    double tip_width = 1.2;
    Rgb pointer = paint::kPointerWhite;
    PointerShape shape = PointerShape::kLance;
    double tail_end = 0.0;  // x where the tail ends, left of the hub
    double tail_width = 4.0;
    Rgb tail = paint::kBlackenedSteel;
    double hub_radius = 6.0;
    double counterweight_radius = 0.0;  // a boss at the tail's end; 0 for none
    std::optional<NeedleDisc> disc;
};

void draw_needle(cairo_t* cr, const NeedleStyle& style);

}  // namespace art
