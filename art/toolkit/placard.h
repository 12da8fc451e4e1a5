// Name plates and placards: a plate with lines of lettering, screwed on.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "art/toolkit/colour.h"
#include "art/toolkit/geometry.h"
#include "art/toolkit/text.h"

namespace art {

enum class PlateFinish {
    kCrackle,    // black crackle finish, like the cases
    kAluminium,  // brushed aluminium, for lettering in black
};

struct Placard {
    Rect outline;
    double corner_radius = 4.0;
    PlateFinish finish = PlateFinish::kCrackle;
    double screw_radius = 3.0;  // 0 for a plate without screws
    std::uint32_t finish_seed = 7;
};

struct PlacardLine {
    std::string_view text;
    TextStyle style;
};

// The lines are centred across the plate and spread evenly down it, a screw
// at each end of the plate's middle row.
void draw_placard(cairo_t* cr, const Placard& placard, std::initializer_list<PlacardLine> lines);

}  // namespace art
