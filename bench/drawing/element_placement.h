// Where the host puts each element's picture on the canvas: the host's own
// maps (host/element_maps.h) applied to the records and the host's state,
// so that a second renderer can draw exactly what the host draws.
#pragma once

#include <vector>

#include "host/bitmaps/texture.h"
#include "host/drawing/texture_drawing.h"
#include "host/gauge/gauge.h"

namespace bench {

struct PlacedPicture {
    const host::Texture* picture;
    host::Affine to_canvas;
    // The sprite's window: the picture is seen only where this one covers.
    const host::Texture* window = nullptr;
    host::Affine window_to_canvas;
};

// The pictures of the gauge as its next draw puts them, in drawing order.
std::vector<PlacedPicture> placed_pictures(const host::Gauge& gauge,
                                           const host::Placement& placement);

}  // namespace bench
