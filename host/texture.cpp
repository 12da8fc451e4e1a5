/*
 * Builds textures from bitmaps and halves them for drawing at reduced sizes. Both functions
 * surround the picture with a border of kTransparent one texel wide, which lets draw_texture
 * sample past an edge and fade there. TextureLevels::draw calls half_size on the last level it has
 * when it needs a smaller one.
 */
#include "host/texture.h"

namespace host {

Texture make_texture(const Bitmap& bitmap, bool transparent_black) {
    Texture texture{.width = bitmap.width, .height = bitmap.height, .padded = {}};
    texture.padded.assign(static_cast<std::size_t>(texture.stride()) * (bitmap.height + 2),
                          kTransparent);
    for (int y = 0; y < bitmap.height; ++y) {
        // The + 1 on row and column steps over the border, so texel (0, 0) lies at stride + 1.
        Pixel* row = &texture.padded[static_cast<std::size_t>(y + 1) * texture.stride() + 1];
        for (int x = 0; x < bitmap.width; ++x) {
            const Rgb& c = bitmap.at(x, y);
            const bool keyed = transparent_black && c.r == 0 && c.g == 0 && c.b == 0;
            row[x] = keyed ? kTransparent : make_pixel(c.r, c.g, c.b);
        }
    }
    return texture;
}

Texture half_size(const Texture& texture) {
    // Sizes round up: a width of 5 gives 3, and the third column averages column 4 with the
    // border.
    Texture half{
        .width = (texture.width + 1) / 2, .height = (texture.height + 1) / 2, .padded = {}};
    half.padded.assign(static_cast<std::size_t>(half.stride()) * (half.height + 2), kTransparent);
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            // Pixels past an odd edge are the transparent border, so edges fade.
            std::uint32_t sum[4] = {};
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const Pixel p =
                        texture.padded[static_cast<std::size_t>(2 * y + dy + 1) * texture.stride() +
                                       2 * x + dx + 1];
                    sum[0] += red_of(p);
                    sum[1] += green_of(p);
                    sum[2] += blue_of(p);
                    sum[3] += alpha_of(p);
                }
            }
            // Adding 2 rounds to nearest: two opaque texels and two of the border give alpha (510
            // + 2) / 4 = 128.
            half.padded[static_cast<std::size_t>(y + 1) * half.stride() + x + 1] =
                make_pixel((sum[0] + 2) / 4, (sum[1] + 2) / 4, (sum[2] + 2) / 4, (sum[3] + 2) / 4);
        }
    }
    return half;
}

}  // namespace host
