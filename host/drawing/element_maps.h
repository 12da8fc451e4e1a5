// Where each element's picture lands: the maps from picture pixels to canvas
// pixels that the host draws with, for a gauge drawn with `placement`. A
// second renderer that takes the same maps draws exactly what the host draws.
#pragma once

#include "frame/abi.h"
#include "host/bitmaps/texture.h"
#include "host/drawing/affine_drawing.h"
#include "host/drawing/element_state.h"
#include "host/drawing/placement.h"

namespace host {

// A picture placed with its top-left corner at the element's position.
Affine placed_at(PIXPOINT position, const Placement& placement);

// The needle bitmap with its pivot on the position, its axis (pivot to tip)
// turned to `direction` on the face.
Affine needle_map(const ELEMENT_NEEDLE& needle, double direction, const Placement& placement);

// The card with its centre on the sprite's pivot point, reduced by its
// texture scale, shifted by its x and y values and turned anticlockwise by
// its turn.
Affine card_map(const ELEMENT_SPRITE& sprite, const ElementState& state, const Texture& card,
                const Placement& placement);

}  // namespace host
