// Pictures that land pixel on pixel: a texture's pixel (0, 0) on a canvas
// pixel, every other pixel beside it, nothing to filter. Such a picture is
// drawn run by run (host/bitmaps/pixel_runs.h): opaque runs copied whole,
// partly covering ones composited "over" the canvas, transparent pixels
// skipped. Like every drawing of the host, it can be clipped to a rectangle
// of the canvas: inside it the pixels are those of the whole drawing, and
// outside it nothing is touched.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "host/bitmaps/canvas.h"
#include "host/bitmaps/rect.h"
#include "host/bitmaps/surface.h"
#include "host/bitmaps/texture.h"

namespace host {

// A picture that lands pixel on pixel: its texture's pixel (0, 0) on canvas
// pixel (left, top).
struct FlatPicture {
    const Texture* texture;
    int left;
    int top;
    friend bool operator==(const FlatPicture&, const FlatPicture&) = default;
};

// The canvas pixels the picture's runs land on: outside them it covers nothing.
Rect cover_of(const FlatPicture& picture);
// The canvas pixels of the picture's whole rectangle, transparent ones and all.
Rect rectangle_of(const FlatPicture& picture);

// On each canvas row from `top` on, columns [first, second) of it.
struct RowHoles {
    int top = 0;
    std::vector<std::pair<int, int>> holes;
};

// Draws the picture onto the surface, only inside `clip`. With `under`, the
// canvas beneath the picture's rectangle is that colour, not yet laid: each
// row of the rectangle is written once, left to right, its transparent
// pixels set to the colour and its partly covering runs laid over it without
// reading the canvas. With `hidden`, the columns of each row it names (which
// a later drawing copies over) are left out of the runs.
void draw_flat(const Surface& target, const FlatPicture& picture, std::uint32_t brightness,
               const Rect& clip, const Pixel* under = nullptr, const RowHoles* hidden = nullptr);

// Draws the picture onto the surface through the mask, only inside `clip`:
// each pixel first scaled by the mask's share at it (its alpha / 255;
// nothing outside the mask's picture).
void draw_flat_through(const Surface& target, const FlatPicture& picture, const FlatPicture& mask,
                       std::uint32_t brightness, const Rect& clip);

}  // namespace host
