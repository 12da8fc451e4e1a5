// What the twin-engine dials are marked with, in the units each dial is
// marked in: a needle value is a dial unit times the dial's value per unit.
#pragma once

#include <span>
#include <string_view>

#include "art/toolkit/art.h"

namespace engine_art {

struct Figure {
    double unit;
    std::string_view text;
};

// A coloured band along the scale (a range), or a radial line (a limit) when
// `from` equals `to`.
struct Marking {
    double from;
    double to;
    art::Rgb colour;
};

struct Legend {
    std::string_view text;
    art::Point at;  // centre of the ink, from the dial's centre
    art::TextStyle style;
};

struct ScaleMarks {
    double value_per_unit;
    double first;  // units, both ends marked
    double last;
    double minor_step;
    double major_step;
    std::span<const Figure> figures;
    std::span<const Marking> markings;
};

inline void draw_legends(cairo_t* cr, art::Point centre, std::span<const Legend> legends) {
    for (const Legend& legend : legends) {
        art::draw_text(cr, legend.text, {centre.x + legend.at.x, centre.y + legend.at.y},
                       legend.style);
    }
}

}  // namespace engine_art
