// Controls drawn on or as gauges: a rotary selector knob and a small lever
// switch.
#pragma once

#include <cairo.h>

#include "art/toolkit/geometry.h"

namespace art {

// A black fluted knob with a white pointer line towards an angle (radians,
// clockwise, 0 pointing right).
void draw_selector_knob(cairo_t* cr, Point centre, double radius, double pointer_angle);

// A toggle lever in a round boss, thrown up or down, filling an area.
void draw_lever_switch(cairo_t* cr, Rect area, bool up);

}  // namespace art
