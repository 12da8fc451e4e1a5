// The pictures as a module stores them, before they become files: 8 bits per
// pixel with a 256-colour palette, or 24 bits per pixel. Rows run top-down
// here; the file writer turns them bottom-up.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "art/toolkit/colour.h"

namespace art {

inline constexpr int kPaletteSize = 256;
// Palette entry 0 is pure black, the colour the host leaves undrawn.
inline constexpr std::uint8_t kTransparentIndex = 0;

struct IndexedImage {
    int width;
    int height;
    std::array<Rgb, kPaletteSize> palette;
    std::vector<std::uint8_t> indices;  // width x height, row by row from the top

    Rgb at(int x, int y) const { return palette[indices[y * width + x]]; }
};

struct TrueColourImage {
    int width;
    int height;
    std::vector<Rgb> pixels;  // width x height, row by row from the top

    Rgb at(int x, int y) const { return pixels[y * width + x]; }
};

}  // namespace art
