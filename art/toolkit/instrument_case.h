// The case an instrument sits in: a round bezel or a square case in black
// crackle finish, with mounting screws and a bright lip round the opening.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <numbers>

#include "art/toolkit/geometry.h"

namespace art {

struct RoundBezel {
    Point centre;
    double outer_radius;
    double opening_radius;  // where the dial shows through
    int screw_count = 4;
    double first_screw_angle = -3.0 * std::numbers::pi / 4.0;  // upper left; the rest evenly apart
    std::uint32_t finish_seed = 1;
};

// A ring of crackle finish, lit from the upper left, with its screws; inside
// the opening and outside the ring nothing is painted.
void draw_round_bezel(cairo_t* cr, const RoundBezel& bezel);

struct SquareCase {
    Rect outline;
    double corner_radius;
    Point opening_centre;
    double opening_radius;
    double screw_inset;  // of the four corner screws' centres from the sides
    std::uint32_t finish_seed = 1;
};

// A square case with rounded corners, a round opening and a screw in each corner.
void draw_square_case(cairo_t* cr, const SquareCase& square_case);

// A colour for gradients, as cairo's shares of full intensity.
struct Shade {
    double r;
    double g;
    double b;
};

// A domed boss, such as the end of a shaft or a pointer's hub: a disc
// shaded from a light point, offset from its centre towards the light, out
// to a dark rim.
struct Boss {
    Point centre;
    double radius;
    Point light_offset;
    Shade light;
    Shade dark;
};

void draw_boss(cairo_t* cr, const Boss& boss);

// A slotted screw head, its slot turned by an angle.
void draw_screw(cairo_t* cr, Point centre, double radius, double slot_angle);

// Light falling from the upper left across an area, over whatever the current
// path covers; the path is kept.
void light_from_upper_left(cairo_t* cr, Rect area);

// Adds a rounded rectangle to the current path.
void rounded_rectangle(cairo_t* cr, Rect outline, double corner_radius);

}  // namespace art
