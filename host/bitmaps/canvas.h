// The picture the host draws into: premultiplied RGBA pixels, rows from the
// top. A pixel packs red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
// at(x, y) wants 0 <= x < width and 0 <= y < height (host/bitmaps/index_checks.h).
#pragma once

#include <cstdint>
#include <vector>

#include "host/bitmaps/index_checks.h"

namespace host {

using Pixel = std::uint32_t;

constexpr Pixel make_pixel(std::uint32_t r, std::uint32_t g, std::uint32_t b,
                           std::uint32_t a = 255) {
    return r | (g << 8) | (b << 16) | (a << 24);
}
constexpr std::uint32_t red_of(Pixel p) {
    return p & 0xFF;
}
constexpr std::uint32_t green_of(Pixel p) {
    return (p >> 8) & 0xFF;
}
constexpr std::uint32_t blue_of(Pixel p) {
    return (p >> 16) & 0xFF;
}
constexpr std::uint32_t alpha_of(Pixel p) {
    return p >> 24;
}

inline constexpr Pixel kTransparent = 0;

struct Canvas {
    Canvas() = default;
    Canvas(int w, int h, Pixel fill = kTransparent)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

    Pixel at(int x, int y) const { return pixels[index_of(x, y)]; }
    Pixel& at(int x, int y) { return pixels[index_of(x, y)]; }

    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;

  private:
    std::size_t index_of(int x, int y) const {
        check_index("Canvas::at", "x", x, 0, width);
        check_index("Canvas::at", "y", y, 0, height);
        return static_cast<std::size_t>(y) * width + x;
    }
};

}  // namespace host
