/*
 * Encodes a picture as a complete bitmap file in one byte vector, then writes such bytes to disk.
 * headers works out the sizes and offsets first and writes both headers from them; each
 * encode_bitmap then appends exactly what was announced, the palette if there is one and the
 * padded rows. Both go through row_size, so the header's pixel size and the rows that follow
 * agree.
 */
#include "art/toolkit/bitmap_file.h"

#include <cstdio>
#include <memory>

namespace art {
namespace {

constexpr std::uint16_t kBitmapSignature = 0x4D42;  // "BM"
constexpr std::uint16_t kPlanes = 1;
constexpr std::uint16_t kIndexedBits = 8;
constexpr std::uint16_t kTrueColourBits = 24;
constexpr std::uint32_t kUncompressed = 0;      // BI_RGB
constexpr std::int32_t kPixelsPerMetre = 2835;  // 72 dots per inch
constexpr std::uint32_t kPaletteEntrySize = 4;  // RGBQUAD: blue, green, red, 0
constexpr std::uint32_t kRowAlignment = 4;

// Bits are rounded up to whole bytes, then bytes to a multiple of 4: a row of 5 pixels at 24 bits
// is 15 bytes, stored as 16, and at 8 bits it is 5 bytes, stored as 8.
std::uint32_t row_size(int width, int bits_per_pixel) {
    const std::uint32_t bytes = (static_cast<std::uint32_t>(width) * bits_per_pixel + 7) / 8;
    return (bytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

// Appends numbers lowest byte first by shifting, so the result does not depend on the machine's
// byte order. It holds a reference, so the vector must outlive it.
class LittleEndian {
  public:
    explicit LittleEndian(std::vector<std::uint8_t>& out) : out_(out) {}
    void u8(std::uint8_t value) { out_.push_back(value); }
    void u16(std::uint16_t value) {
        u8(value & 0xFF);
        u8(value >> 8);
    }
    void u32(std::uint32_t value) {
        u16(value & 0xFFFF);
        u16(value >> 16);
    }
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }

  private:
    std::vector<std::uint8_t>& out_;
};

// Both headers; the palette, if any, and the pixels follow.
std::vector<std::uint8_t> headers(int width, int height, std::uint16_t bits_per_pixel,
                                  std::uint32_t palette_entries) {
    const std::uint32_t palette_size = palette_entries * kPaletteEntrySize;
    // Where the pixels begin: 14 + 40 + 256 * 4 = 1078 for a picture with a palette, and 54 for
    // one without.
    const std::uint32_t pixel_offset = kFileHeaderSize + kInfoHeaderSize + palette_size;
    const std::uint32_t pixel_size = row_size(width, bits_per_pixel) * height;

    std::vector<std::uint8_t> bytes;
    // Room for the whole file, so that appending the palette and pixels needs no reallocation.
    bytes.reserve(pixel_offset + pixel_size);
    LittleEndian out(bytes);
    // BITMAPFILEHEADER
    out.u16(kBitmapSignature);
    out.u32(pixel_offset + pixel_size);
    out.u16(0);
    out.u16(0);
    out.u32(pixel_offset);
    // BITMAPINFOHEADER; a positive height means rows are stored bottom-up.
    out.u32(kInfoHeaderSize);
    out.i32(width);
    out.i32(height);
    out.u16(kPlanes);
    out.u16(bits_per_pixel);
    out.u32(kUncompressed);
    out.u32(pixel_size);
    out.i32(kPixelsPerMetre);
    out.i32(kPixelsPerMetre);
    out.u32(palette_entries);
    out.u32(0);
    return bytes;
}

// Fills up the row that began at row_start. Measuring from there and not from the start of the
// file matters, because 54 or 1078 header bytes are not a multiple of 4.
void pad_row(std::vector<std::uint8_t>& bytes, std::size_t row_start, std::uint32_t size) {
    while (bytes.size() - row_start < size) bytes.push_back(0);
}

}  // namespace

std::vector<std::uint8_t> encode_bitmap(const IndexedImage& picture) {
    std::vector<std::uint8_t> bytes =
        headers(picture.width, picture.height, kIndexedBits, kPaletteSize);
    LittleEndian out(bytes);
    // The full palette is written even when the picture uses few colours, so the pixel offset
    // stays the same.
    for (Rgb colour : picture.palette) {
        out.u8(colour.b);
        out.u8(colour.g);
        out.u8(colour.r);
        out.u8(0);
    }
    const std::uint32_t size = row_size(picture.width, kIndexedBits);
    // Row 0 is the top of the picture, so counting down from the last row gives the bottom-up
    // order that the positive height declares.
    for (int y = picture.height - 1; y >= 0; --y) {
        const std::size_t row_start = bytes.size();
        for (int x = 0; x < picture.width; ++x) out.u8(picture.indices[y * picture.width + x]);
        pad_row(bytes, row_start, size);
    }
    return bytes;
}

std::vector<std::uint8_t> encode_bitmap(const TrueColourImage& picture) {
    std::vector<std::uint8_t> bytes = headers(picture.width, picture.height, kTrueColourBits, 0);
    LittleEndian out(bytes);
    const std::uint32_t size = row_size(picture.width, kTrueColourBits);
    for (int y = picture.height - 1; y >= 0; --y) {
        const std::size_t row_start = bytes.size();
        for (int x = 0; x < picture.width; ++x) {
            // Each pixel is stored blue first, as in the palette but without the fourth byte.
            const Rgb colour = picture.at(x, y);
            out.u8(colour.b);
            out.u8(colour.g);
            out.u8(colour.r);
        }
        pad_row(bytes, row_start, size);
    }
    return bytes;
}

bool write_file(const std::string& path, std::span<const std::uint8_t> bytes) {
    // The pointer closes the file on every way out, and does not call fclose when opening failed.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                               std::fclose);
    if (!file) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return false;
    // The flush brings out errors in bytes still buffered; the result of the fclose that follows
    // is discarded by the pointer.
    return std::fflush(file.get()) == 0;
}

}  // namespace art
