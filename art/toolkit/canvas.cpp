/*
 * Owns a cairo surface with its context, and reads single pixels back from it.
 */
#include "art/toolkit/canvas.h"

#include <cstring>

#include "art/toolkit/fail.h"

namespace art {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    // cairo_create on a failed surface gives a context in the error state, so this one status
    // covers both.
    if (width <= 0 || height <= 0 || cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
        fail("cannot make a %d x %d canvas", width, height);
    }
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

std::uint32_t Canvas::pixel(int x, int y) const {
    // Finishes pending drawing before the memory is read directly.
    cairo_surface_flush(surface_);
    const unsigned char* row =
        cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    std::uint32_t value;
    std::memcpy(&value, row + x * sizeof(value), sizeof(value));
    return value;
}

}  // namespace art
