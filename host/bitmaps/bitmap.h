// Device-independent bitmaps as a module's resources hold them: a
// BITMAPINFOHEADER (or a longer header of the same family), the palette, then
// the pixel rows, uncompressed, 8 bits per pixel with a palette or 24 bits,
// bottom-up (or top-down when the height is negative). Every header field is
// checked against the size of the resource before a pixel is read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace host {

struct Rgb {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Bitmap {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
    std::vector<Rgb> pixels;  // the top row first, left to right

    const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The largest side the host accepts, in pixels.
inline constexpr int kMaxBitmapSide = 16384;
inline constexpr std::uint32_t kMaxPaletteColours = 256;

// Where a bitmap's palette and pixel rows lie in its bytes, every header
// field checked against their size.
struct BitmapLayout {
    int width;
    int height;
    int bits_per_pixel;  // 8 (paletted) or 24
    bool top_down;
    std::size_t palette_at;
    std::uint32_t colours;  // palette entries
    std::size_t pixels_at;
    std::size_t stride;  // bytes from one stored row to the next
};

// The layout, or nothing with the reason in *error.
std::optional<BitmapLayout> read_bitmap_layout(std::span<const std::uint8_t> bytes,
                                               std::string* error);

// Colour `index` of the palette; the index lies below layout.colours.
inline Rgb palette_colour(std::span<const std::uint8_t> bytes, const BitmapLayout& layout,
                          std::uint32_t index) {
    constexpr std::size_t kEntrySize = 4;  // blue, green, red, unused
    const std::uint8_t* entry = bytes.data() + layout.palette_at + index * kEntrySize;
    return Rgb{entry[2], entry[1], entry[0]};
}

// The stored bytes of row y, counted from the top.
const std::uint8_t* bitmap_row(std::span<const std::uint8_t> bytes, const BitmapLayout& layout,
                               int y);

// Whether every pixel of paletted row y names an entry of the palette; if
// not, the first that does not is named in *error.
bool row_within_palette(const std::uint8_t* row, const BitmapLayout& layout, int y,
                        std::string* error);

// The bitmap, or nothing with the reason in *error.
std::optional<Bitmap> parse_bitmap(std::span<const std::uint8_t> bytes, std::string* error);

}  // namespace host
