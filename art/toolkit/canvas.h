// A picture being drawn: a cairo ARGB32 surface of an exact pixel size,
// transparent where nothing has been painted, with its drawing context.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace art {

class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // One pixel as cairo keeps it: premultiplied alpha, red, green, blue in
    // one word (alpha in the top byte).
    std::uint32_t pixel(int x, int y) const;

  private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace art
