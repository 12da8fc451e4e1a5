/*
 * Builds the padded pixel buffers that drawing samples, from a decoded bitmap, from a bitmap's
 * bytes or from a larger texture. Each builder starts with an all-transparent buffer and writes
 * only the picture's own pixels, which leaves the border as it was. The runs and cover are found
 * last, because they are worked out from the finished pixels.
 */
#include "host/bitmaps/texture.h"

#include <algorithm>
#include <array>

#include "host/bitmaps/pixel_arithmetic.h"

namespace host {
namespace {

Pixel texel_of(Rgb colour, bool transparent_black) {
    const Pixel texel = make_pixel(colour.r, colour.g, colour.b);
    // Only exact black is keyed; a nearly black colour keeps its texel.
    const bool keyed = transparent_black && texel == make_pixel(0, 0, 0);
    return keyed ? kTransparent : texel;
}

// The mean of four premultiplied pixels, each channel rounded.
Pixel mean_of_four(Pixel a, Pixel b, Pixel c, Pixel d) {
    constexpr std::uint32_t kTwos = 0x00020002;  // half of four, to round
    // Two channels are summed at once, 16 bits apart. The largest sum, 4 x 255 + 2 = 1022, needs
    // ten bits, so it cannot spill into the other lane. Channels 255, 255, 0 and 0 give 512 >> 2 =
    // 128.
    const std::uint32_t low =
        (((a & kLowLanes) + (b & kLowLanes) + (c & kLowLanes) + (d & kLowLanes) + kTwos) >> 2) &
        kLowLanes;
    // The upper channels come down 8 bits before adding, since the topmost sum would overflow 32
    // bits in place. Shifting left by 6 then divides by four and moves them back up by 8 in one
    // step.
    const std::uint32_t high = ((((a >> 8) & kLowLanes) + ((b >> 8) & kLowLanes) +
                                 ((c >> 8) & kLowLanes) + ((d >> 8) & kLowLanes) + kTwos)
                                << 6) &
                               kHighLanes;
    return low | high;
}

}  // namespace

Texture transparent_texture(int width, int height) {
    Texture texture{.width = width, .height = height, .padded = {}, .runs = {}, .cover = {}};
    texture.padded.assign(static_cast<std::size_t>(texture.stride()) * (height + 2), kTransparent);
    return texture;
}

void find_texture_runs(Texture& texture) {
    // An empty texture has no row 0 to start from; its runs and cover stay as they were.
    if (texture.empty()) return;
    texture.runs = find_runs(texture.row(0), texture.width, texture.height, texture.stride());
    texture.cover = bounds_of(texture.runs);
}

Texture make_texture(const Bitmap& bitmap, bool transparent_black) {
    Texture texture = transparent_texture(bitmap.width, bitmap.height);
    const int width =
        bitmap.width;  // held apart from the pixels written, so loops can be vectorised
    for (int y = 0; y < bitmap.height; ++y) {
        const Rgb* in = &bitmap.pixels[static_cast<std::size_t>(y) * width];
        // Steps over the border's row and column: a picture 3 wide has stride 5, so its first
        // pixel is at index 6.
        Pixel* out = &texture.padded[static_cast<std::size_t>(y + 1) * texture.stride() + 1];
        for (int x = 0; x < width; ++x) out[x] = texel_of(in[x], transparent_black);
    }
    find_texture_runs(texture);
    return texture;
}

std::optional<Texture> read_texture(std::span<const std::uint8_t> bytes, bool transparent_black,
                                    std::string* error) {
    const std::optional<BitmapLayout> layout = read_bitmap_layout(bytes, error);
    if (!layout) return std::nullopt;
    Texture texture = transparent_texture(layout->width, layout->height);
    const int width =
        layout->width;  // held apart from the pixels written, so loops can be vectorised
    const bool paletted = layout->bits_per_pixel == 8;
    // Each palette entry made a texel once.
    std::array<Pixel, kMaxPaletteColours> texels{};
    // Held to the table's size, so a larger colour count cannot write past its end.
    const std::uint32_t entries = paletted ? std::min(layout->colours, kMaxPaletteColours) : 0;
    for (std::uint32_t i = 0; i < entries; ++i) {
        texels[i] = texel_of(palette_colour(bytes, *layout, i), transparent_black);
    }
    for (int y = 0; y < layout->height; ++y) {
        const std::uint8_t* in = bitmap_row(bytes, *layout, y);
        Pixel* out = &texture.padded[static_cast<std::size_t>(y + 1) * texture.stride() + 1];
        if (paletted) {
            // Runs before the lookup, because the row's raw bytes index the table. One failing row
            // drops the whole texture, earlier rows included.
            if (!row_within_palette(in, *layout, y, error)) return std::nullopt;
            for (int x = 0; x < width; ++x) out[x] = texels[in[x]];
        } else {
            for (int x = 0; x < width; ++x) {
                // Stored blue, green, red.
                out[x] = texel_of(Rgb{in[3 * x + 2], in[3 * x + 1], in[3 * x]}, transparent_black);
            }
        }
    }
    find_texture_runs(texture);
    return texture;
}

Texture half_size(const Texture& texture) {
    // Rounded up so that an odd last column or row still counts: width 5 gives 3, whose last pixel
    // averages column 4 with the border. A side of 1 stays 1.
    Texture half = transparent_texture((texture.width + 1) / 2, (texture.height + 1) / 2);
    const int width = half.width;  // held apart from the pixels written, so loops can be vectorised
    for (int y = 0; y < half.height; ++y) {
        // Pixels past an odd edge are the transparent border, so edges fade.
        const Pixel* upper =
            &texture.padded[static_cast<std::size_t>(2 * y + 1) * texture.stride() + 1];
        const Pixel* lower = upper + texture.stride();
        Pixel* out = &half.padded[static_cast<std::size_t>(y + 1) * half.stride() + 1];
        for (int x = 0; x < width; ++x) {
            out[x] = mean_of_four(upper[2 * x], upper[2 * x + 1], lower[2 * x], lower[2 * x + 1]);
        }
    }
    find_texture_runs(half);
    return half;
}

}  // namespace host
