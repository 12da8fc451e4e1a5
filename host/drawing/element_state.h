// What the host keeps for each element of an installed tree between one
// frame and the next (the pictures it draws with, the value it shows, where
// a needle points, how the card lies) and what a drawing is made onto.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "frame/abi.h"
#include "host/bitmaps/canvas.h"
#include "host/drawing/placement.h"
#include "host/drawing/texture_drawing.h"

namespace host {

struct ElementState {
    // Face and needle: one picture; icon: one per frame; sprite: the card,
    // then the window disc.
    std::vector<TextureLevels> images;
    std::vector<std::uint32_t> image_ids;
    double shown = 0.0;  // needle: its value; icon: the frame value; sprite: its rotation value
    std::optional<double> pinned;
    int frame = 0;  // icons
    // Needles: the direction now and the one the value asks for, in radians
    // along the needle's travel (equal to the face direction modulo a turn).
    std::optional<double> needle_angle;
    std::optional<double> needle_target;
    // Sprites: turn in radians (anticlockwise), shift in face pixels.
    double sprite_turn = 0.0;
    double sprite_shift_x = 0.0;
    double sprite_shift_y = 0.0;
    // Sprites: the card drawn alone and the window disc's cover, kept from
    // one drawing to the next so that drawing does not allocate.
    Canvas card_layer;
    Canvas window_mask;
};

struct DrawTarget {
    Canvas* canvas;
    Placement placement;
    Lighting lighting;
    const ELEMENT_HEADER* only;  // draw this element alone, or null for the whole tree
};

}  // namespace host
