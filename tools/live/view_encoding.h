// The view socket's frame message: which rectangles of the panel changed and
// their pixels, RGB row by row, compressed with zlib where that pays.
//
//   offset  field
//   0       u8  kind, 1 (a frame)
//   1       u8  encoding: 0 raw, 1 zlib
//   2       u16 0
//   4       u32 frame number
//   8       u16 panel width, u16 panel height
//   12      u32 rectangle count N
//   16      u32 pixel bytes before compression (3 per pixel of every rectangle)
//   20      N x (u16 x, u16 y, u16 width, u16 height)
//   20+8N   the pixels of each rectangle in turn, rows from the top, R G B;
//           or, encoded 1, those bytes as one zlib stream
//
// Every number is little-endian. docs/live-panel.md has the whole protocol.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/bitmaps/canvas.h"
#include "tools/live/tiles.h"

namespace live {

inline constexpr std::uint8_t kFrameMessage = 1;
inline constexpr std::size_t kFrameHeaderBytes = 20;
inline constexpr std::size_t kRectangleBytes = 8;
inline constexpr std::size_t kBytesPerSentPixel = 3;

enum class PixelEncoding : std::uint8_t { raw = 0, zlib = 1 };

std::vector<std::uint8_t> encode_frame(const host::Canvas& frame, std::uint32_t frame_number,
                                       const std::vector<TileRect>& rectangles);

// A frame message read back (what the page does), for tests.
struct DecodedFrame {
    std::uint32_t frame_number = 0;
    PixelEncoding encoding = PixelEncoding::raw;
    int width = 0;
    int height = 0;
    std::vector<TileRect> rectangles;
    std::vector<std::uint8_t> pixels;  // RGB, uncompressed
};
// Nothing when the message is not a well-formed frame message.
std::optional<DecodedFrame> decode_frame(std::span<const std::uint8_t> message);
// Paints the decoded rectangles onto `canvas` (opaque pixels).
void apply_frame(const DecodedFrame& frame, host::Canvas& canvas);

}  // namespace live
