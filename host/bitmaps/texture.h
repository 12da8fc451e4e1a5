// A bitmap made ready to draw: premultiplied pixels with pure black keyed
// out when the element uses transparency, surrounded by a one-pixel
// transparent border so that filtering at the edges reads no pixel outside,
// and the runs of each row that cover anything.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/bitmaps/bitmap.h"
#include "host/bitmaps/canvas.h"
#include "host/bitmaps/index_checks.h"
#include "host/bitmaps/pixel_runs.h"

namespace host {

struct Texture {
    int width = 0;
    int height = 0;
    std::vector<Pixel> padded;  // (width + 2) x (height + 2), the border transparent
    // Of the picture's own pixels, the border left out: what drawing reads to
    // know where the picture covers anything (find_runs, for a texture made
    // by hand).
    std::vector<PixelRun> runs;
    // The box around the runs: outside it the picture covers nothing.
    RunBounds cover;

    int stride() const { return width + 2; }
    Pixel texel(int x, int y) const {
        return padded[static_cast<std::size_t>(y + 1) * stride() + x + 1];
    }
    // Row y of the picture's own pixels, 0 <= y < height.
    const Pixel* row(int y) const {
        check_index("Texture::row", "y", y, 0, height);
        return &padded[static_cast<std::size_t>(y + 1) * stride() + 1];
    }
    bool empty() const { return width == 0 || height == 0; }
};

// Pure black (0, 0, 0) becomes transparent when transparent_black is set.
Texture make_texture(const Bitmap& bitmap, bool transparent_black);

// The same straight from a bitmap's bytes, without a Bitmap between: the
// texture, or nothing with the reason parse_bitmap would give in *error.
std::optional<Texture> read_texture(std::span<const std::uint8_t> bytes, bool transparent_black,
                                    std::string* error);

// The texture reduced to half its size, each pixel the mean of up to four.
Texture half_size(const Texture& texture);

// A texture of this size, every pixel transparent, for pixels written by hand.
Texture transparent_texture(int width, int height);
// Finds the runs and the cover of a texture whose pixels were written by hand.
void find_texture_runs(Texture& texture);

}  // namespace host
