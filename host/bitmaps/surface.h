// Pixels to draw onto, in the canvas's own coordinates: a whole canvas, or a
// buffer that holds only a rectangle of one (a gauge's kept layer, the
// sprite's card layer). Drawing onto a surface that holds part of a canvas
// makes there exactly the pixels drawing onto the whole canvas would make,
// since every map and every sample position is worked out in canvas
// coordinates either way.
#pragma once

#include <cstddef>

#include "host/bitmaps/canvas.h"
#include "host/bitmaps/index_checks.h"
#include "host/bitmaps/rect.h"

namespace host {

struct Surface {
    Pixel* pixels = nullptr;  // canvas pixel (area.left, area.top)
    int stride = 0;           // pixels from one row to the next
    Rect area;                // the canvas pixels held

    // Canvas pixel (x, y), which must lie in `area`.
    Pixel* at(int x, int y) const {
        check_index("Surface::at", "x", x, area.left, area.right);
        check_index("Surface::at", "y", y, area.top, area.bottom);
        return pixels + static_cast<std::ptrdiff_t>(y - area.top) * stride + (x - area.left);
    }
};

// The canvas, its pixel (0, 0) standing for canvas pixel (left, top).
inline Surface surface_of(Canvas& canvas, int left = 0, int top = 0) {
    return Surface{
        .pixels = canvas.pixels.data(),
        .stride = canvas.width,
        .area = Rect{
            .left = left, .top = top, .right = left + canvas.width, .bottom = top + canvas.height}};
}

}  // namespace host
