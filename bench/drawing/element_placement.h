// Where the host puts each element's picture on the canvas: the host's own
// maps (host/drawing/element_maps.h) applied to the records and the host's
// state, so that a second renderer can draw exactly what the host draws.
#pragma once

#include <vector>

#include "host/bitmaps/texture.h"
#include "host/drawing/affine_drawing.h"
#include "host/drawing/texture_levels.h"
#include "host/gauge/gauge.h"

namespace bench {

struct PlacedPicture {
    const host::Texture* picture;
    host::Affine to_canvas;
    // The sprite's window: the picture is seen only where this one covers.
    const host::Texture* window = nullptr;
    host::Affine window_to_canvas;
};

enum class Pictures {
    // Each picture at its full size, through the map the element gives it.
    full_size,
    // Each picture as the host reads it for the map it is drawn through,
    // reduced once: a picture that only scales and shifts as resampled to
    // its place (then laid pixel on pixel), a turned one as the reduced copy
    // nearest in size.
    reduced,
};

// The pictures of the gauge as its next draw puts them, in drawing order.
std::vector<PlacedPicture> placed_pictures(host::Gauge& gauge, const host::Placement& placement,
                                           Pictures pictures);

}  // namespace bench
