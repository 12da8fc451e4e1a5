// Reads back a bitmap file the way a loader would, independently of the
// writer: the header fields by offset, the palette, and pixels by top-down
// coordinates.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "art/toolkit/colour.h"

namespace art_test {

inline std::uint32_t u16_at(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8;
}

inline std::uint32_t u32_at(const std::vector<std::uint8_t>& b, std::size_t at) {
    return u16_at(b, at) | u16_at(b, at + 2) << 16;
}

struct ReadBitmap {
    std::vector<std::uint8_t> bytes;

    std::uint32_t file_size() const { return u32_at(bytes, 2); }
    std::uint32_t pixel_offset() const { return u32_at(bytes, 10); }
    std::uint32_t info_size() const { return u32_at(bytes, 14); }
    std::int32_t width() const { return static_cast<std::int32_t>(u32_at(bytes, 18)); }
    std::int32_t height() const { return static_cast<std::int32_t>(u32_at(bytes, 22)); }
    std::uint32_t planes() const { return u16_at(bytes, 26); }
    std::uint32_t bits() const { return u16_at(bytes, 28); }
    std::uint32_t compression() const { return u32_at(bytes, 30); }
    std::uint32_t image_size() const { return u32_at(bytes, 34); }
    std::uint32_t colours_used() const { return u32_at(bytes, 46); }
    std::size_t row_size() const { return (width() * bits() / 8 + 3) / 4 * 4; }

    // Palette entry i, stored blue, green, red, 0.
    art::Rgb palette(int i) const {
        const std::size_t at = 14 + info_size() + 4 * i;
        return {bytes[at + 2], bytes[at + 1], bytes[at]};
    }
    // The offset of pixel (x, y), y counted from the top of the picture.
    std::size_t offset_of(int x, int y) const {
        return pixel_offset() + (height() - 1 - y) * row_size() + x * bits() / 8;
    }
    std::uint8_t index(int x, int y) const { return bytes[offset_of(x, y)]; }
    art::Rgb colour(int x, int y) const {
        if (bits() == 8) return palette(index(x, y));
        const std::size_t at = offset_of(x, y);
        return {bytes[at + 2], bytes[at + 1], bytes[at]};
    }
};

inline ReadBitmap read_bitmap_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {})};
}

}  // namespace art_test
