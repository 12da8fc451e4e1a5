// A palette for many colours: median cut, deterministic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "art/toolkit/colour.h"

namespace art {

struct ColourCount {
    Rgb colour;
    std::uint32_t count;  // how many pixels have it
};

// At most `max_colours` colours standing for the given ones. When there are no
// more distinct colours than that, they are the palette themselves, in the
// order given. Otherwise the colour space is cut into boxes, always cutting the
// box with the largest pixel count times extent across its widest channel at
// its median pixel, and each box gives the mean of its pixels.
std::vector<Rgb> median_cut(std::span<const ColourCount> colours, std::size_t max_colours);

// The index of the palette colour nearest to a colour (squared distance in
// RGB; the first of equals).
std::size_t nearest_colour(std::span<const Rgb> palette, Rgb colour);

}  // namespace art
