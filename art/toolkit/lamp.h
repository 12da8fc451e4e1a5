// A warning or indicator lamp: a knurled bright bezel round a domed coloured
// lens (press-to-test lamps of the period).
#pragma once

#include <cairo.h>

#include "art/toolkit/colour.h"
#include "art/toolkit/geometry.h"

namespace art {

struct Lamp {
    Point centre;
    double radius;  // of the bezel; the lens is about two thirds of it
    Rgb lens = paint::kLampRed;
    bool lit = false;
};

void draw_lamp(cairo_t* cr, const Lamp& lamp);

}  // namespace art
