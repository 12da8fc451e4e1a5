// Drawing a texture onto a canvas through any affine map (placement,
// scaling, rotation) with bilinear filtering and premultiplied "over"
// compositing. Coordinates are continuous: pixel (i, j) covers the square
// from (i, j) to (i + 1, j + 1), its centre at (i + 0.5, j + 0.5). A map
// that lays the texture pixel on pixel draws it as a flat picture
// (host/drawing/flat_drawing.h), which gives the same pixels.
//
// Every drawing can be clipped to a rectangle of the canvas: inside it the
// pixels are exactly those of the whole drawing, to the bit (each sample
// position is worked out as the whole drawing works it out), and outside it
// nothing is touched. So a frame can redraw only the rectangles that changed.
#pragma once

#include <cstdint>

#include "host/bitmaps/canvas.h"
#include "host/bitmaps/pixel_spans.h"
#include "host/bitmaps/rect.h"
#include "host/bitmaps/surface.h"
#include "host/bitmaps/texture.h"
#include "host/drawing/flat_drawing.h"

namespace host {

// Maps texture coordinates (u, v) to canvas coordinates:
// x = xx u + xy v + tx, y = yx u + yy v + ty.
struct Affine {
    double xx = 1.0, xy = 0.0, tx = 0.0;
    double yx = 0.0, yy = 1.0, ty = 0.0;
    friend bool operator==(const Affine&, const Affine&) = default;
};

// Whether the map lays texels pixel on pixel: scale 1, whole-pixel offsets.
bool whole_pixel_placement(const Affine& m);
// Whether the map only scales and shifts (no turn, no shear).
bool axis_aligned(const Affine& m);
// The texture as a map that lays it pixel on pixel places it, as a flat
// picture (for a map of which whole_pixel_placement() holds).
FlatPicture placed_flat(const Texture& texture, const Affine& m);

// Draws onto the surface, only inside `clip`.
void draw_texture(const Surface& target, const Texture& texture, const Affine& to_canvas,
                  std::uint32_t brightness, const Rect& clip);
void draw_texture(Canvas& canvas, const Texture& texture, const Affine& to_canvas,
                  std::uint32_t brightness = kFullBrightness);

// Draws as draw_texture(), each sample first scaled by the mask's share at
// its pixel (its alpha / 255; nothing outside the mask's picture): the
// texture seen through the mask.
void draw_texture_through(const Surface& target, const Texture& texture, const Affine& to_canvas,
                          const FlatPicture& mask, std::uint32_t brightness, const Rect& clip);

// The box of canvas pixels that drawing the texture through the map may
// change, whatever canvas it is drawn onto.
Rect texture_reach(const Texture& texture, const Affine& to_canvas);

}  // namespace host
