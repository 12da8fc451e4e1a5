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

// The bitmap, or nothing with the reason in *error.
std::optional<Bitmap> parse_bitmap(std::span<const std::uint8_t> bytes, std::string* error);

}  // namespace host
