// Making a gauge's kept layer (KeptLayer, host/drawing/element_state.h): the
// face and every element below the first one that can move, flip or turn,
// composited once over the background and kept between frames, so that a
// frame starts from it instead of drawing them again. It holds the canvas
// pixels those elements cover, exactly as a whole drawing of the canvas
// leaves them after them (where nothing else was drawn before them), and is
// made again only when what it was made from changes: the gauge's placement,
// the light, the background or the canvas's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "frame/abi.h"
#include "host/bitmaps/canvas.h"
#include "host/drawing/element_state.h"
#include "host/drawing/placement.h"

namespace host {

// How many elements, from the first in drawing order, never change look.
std::size_t still_elements(const std::vector<ELEMENT_HEADER*>& elements);

// Makes the layer again if it was made from anything else; true when it did.
// `tree` numbers the installed tree: another number, another tree.
bool keep_layer(KeptLayer& layer, const std::vector<ELEMENT_HEADER*>& elements,
                std::vector<ElementState>& states, std::uint64_t tree, const Placement& placement,
                Lighting lighting, Pixel background, Size canvas);

}  // namespace host
