// Windows bitmap files as the modules carry them: BITMAPFILEHEADER and a
// 40-byte BITMAPINFOHEADER, uncompressed (BI_RGB), rows bottom-up and padded
// to 4 bytes; 8 bits per pixel with a 256-entry palette, or 24 bits.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "art/toolkit/stored_image.h"

namespace art {

inline constexpr std::uint32_t kFileHeaderSize = 14;
inline constexpr std::uint32_t kInfoHeaderSize = 40;

std::vector<std::uint8_t> encode_bitmap(const IndexedImage& picture);
std::vector<std::uint8_t> encode_bitmap(const TrueColourImage& picture);

// Writes the bytes to a file; false when it cannot.
bool write_file(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace art
