// The black crackle (wrinkle) finish of instrument cases: a fine network of
// raised wrinkles catching the light on a black ground.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "art/toolkit/geometry.h"

namespace art {

// Fills the current path with the finish over an area of the canvas and
// clears the path. The seed picks the pattern; one seed always draws the
// same wrinkles.
void fill_crackle(cairo_t* cr, Rect area, std::uint32_t seed = 1);

}  // namespace art
