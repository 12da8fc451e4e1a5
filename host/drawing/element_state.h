// What the host keeps for each element of an installed tree between one
// frame and the next (the pictures it draws with, the value it shows, where
// a needle points, how the card lies), the kept layer it keeps for the
// gauge's still elements (made by host/drawing/kept_layer.h), and what a
// drawing is made onto.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "frame/abi.h"
#include "host/bitmaps/canvas.h"
#include "host/bitmaps/rect.h"
#include "host/drawing/flat_drawing.h"
#include "host/drawing/needle_geometry.h"
#include "host/drawing/placement.h"
#include "host/drawing/texture_levels.h"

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
    // along the needle's travel (equal to the face direction modulo a turn),
    // and the table as travel, worked out at install (a module's tables are
    // fixed for its lifetime).
    std::optional<double> needle_angle;
    std::optional<double> needle_target;
    double target_value = std::numeric_limits<double>::quiet_NaN();  // the target's value
    NeedleTravel travel;
    // Sprites: turn in radians (anticlockwise), shift in face pixels.
    double sprite_turn = 0.0;
    double sprite_shift_x = 0.0;
    double sprite_shift_y = 0.0;
};

// A gauge's kept layer: the canvas pixels its still elements cover,
// composited once over the background (host/drawing/kept_layer.h), and what
// it was made from.
struct KeptLayer {
    // What it was made from.
    bool made = false;
    Placement placement;
    Lighting lighting = Lighting::day;
    Pixel background = 0;
    Size canvas;
    std::uint64_t tree = 0;  // the installed tree's number
    // Elements [0, still_count) of the drawing order are in it.
    std::size_t still_count = 0;
    Rect area;      // the canvas pixels it holds
    Canvas pixels;  // area's pixels, row by row

    std::size_t bytes() const { return pixels.pixels.capacity() * sizeof(Pixel); }
};

// What one gauge draws of a frame that redraws only what changed: the
// frame's rectangles (disjoint, canvas pixels), in each of them either its
// kept layer copied (where nothing lies beneath it but the background) or
// its still elements drawn from their pictures, then every other element
// that reaches into it, clipped to it.
struct FramePart {
    std::span<const Rect> rects;
    std::span<const std::uint8_t> layer_usable;  // one a rectangle: copy the kept layer there
    const KeptLayer* layer;                      // null: the gauge has none
    std::span<const Rect> reach;                 // one an element: the pixels it covers now
};

// How a frame drawn from nothing lays a gauge's face, where it lands pixel
// on pixel: on the background alone (laid over its colour without the canvas
// being read), and less what a later still element of the gauge copies over.
struct FaceLaying {
    const Pixel* on = nullptr;
    const RowHoles* hidden = nullptr;
};

struct DrawTarget {
    Canvas* canvas;
    Placement placement;
    Lighting lighting;
    const ELEMENT_HEADER* only;       // draw this element alone, or null for the whole tree
    const FramePart* part = nullptr;  // null: every element drawn whole
    // How a frame drawn from nothing lays the face (null: as any element).
    const FaceLaying* face = nullptr;
};

}  // namespace host
