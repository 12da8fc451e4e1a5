// The dial behind the needles: a disc of black paint, shaded towards the rim
// where the bezel's lip overhangs it.
#pragma once

#include <cairo.h>

#include "art/toolkit/colour.h"
#include "art/toolkit/geometry.h"

namespace art {

struct RoundDial {
    Point centre;
    double radius;
    Rgb paint = paint::kDialBlack;
};

void draw_round_dial(cairo_t* cr, const RoundDial& dial);

// Limits the following drawing to the dial's disc (until the context is restored).
void clip_to_dial(cairo_t* cr, const RoundDial& dial);

// Paints a rectangle in one colour (the ground of faces that are not round).
void fill_with_paint(cairo_t* cr, Rect area, Rgb colour);

}  // namespace art
