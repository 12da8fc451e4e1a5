/*
 * Decodes an uncompressed bitmap resource, which starts at its info header with no file header
 * before it, into RGB pixels stored top row first. The header is copied out field by field and
 * checked, then the palette and pixel extents are worked out in 64 bits and compared with the
 * resource size. Pixels are read only after that, so the loop needs no further bounds check except
 * on palette indices. Each failure leaves through one helper that gives a message and an empty
 * result.
 */
#include "host/bitmap.h"

#include <cstdlib>

namespace host {
namespace {

// The fields read below end at byte 40: the last one starts at 36 and takes four bytes.
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;  // BI_RGB
constexpr std::uint32_t kPaletteEntrySize = 4;
constexpr std::uint32_t kMaxPaletteColours = 256;

// Little-endian whatever the machine: bytes 18 00 in hexadecimal give 24. There is no bounds
// check, so the caller must know that both bytes exist.
std::uint16_t read16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t read32(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 128 or more
    // would be shifted into the sign bit.
    return static_cast<std::uint32_t>(bytes[at]) |
           (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// A decoded copy and not an overlay on the bytes, so alignment and padding do not matter.
struct InfoHeader {
    std::uint32_t header_size;
    std::int32_t width;
    // Signed: a negative height marks rows stored top first.
    std::int32_t height;
    std::uint16_t planes;
    std::uint16_t bits_per_pixel;
    std::uint32_t compression;
    std::uint32_t image_size;
    std::uint32_t colours_used;
    std::uint32_t colours_important;
};

// Needs at least kInfoHeaderSize bytes, which parse_bitmap checks first. Bytes 24 to 31 are
// skipped because nothing here uses them.
InfoHeader read_header(std::span<const std::uint8_t> bytes) {
    return InfoHeader{
        .header_size = read32(bytes, 0),
        .width = static_cast<std::int32_t>(read32(bytes, 4)),
        .height = static_cast<std::int32_t>(read32(bytes, 8)),
        .planes = read16(bytes, 12),
        .bits_per_pixel = read16(bytes, 14),
        .compression = read32(bytes, 16),
        .image_size = read32(bytes, 20),
        .colours_used = read32(bytes, 32),
        .colours_important = read32(bytes, 36),
    };
}

// The caller may pass a null error when it does not want the reason.
std::optional<Bitmap> refuse(std::string* error, std::string reason) {
    if (error != nullptr) *error = std::move(reason);
    return std::nullopt;
}

}  // namespace

std::optional<Bitmap> parse_bitmap(std::span<const std::uint8_t> bytes, std::string* error) {
    const std::uint64_t size = bytes.size();
    if (size < kInfoHeaderSize) {
        return refuse(error, "resource of " + std::to_string(size) +
                                 " bytes is too small for a bitmap header");
    }
    const InfoHeader header = read_header(bytes);
    // Longer headers are accepted: only the first 40 bytes are interpreted, and the palette is
    // looked for after the full stated size.
    if (header.header_size < kInfoHeaderSize) {
        return refuse(error, "header size " + std::to_string(header.header_size) +
                                 " is smaller than a BITMAPINFOHEADER");
    }
    if (header.header_size > size) {
        return refuse(error, "header size " + std::to_string(header.header_size) +
                                 " runs past the " + std::to_string(size) + "-byte resource");
    }
    if (header.width <= 0) {
        return refuse(error, "width " + std::to_string(header.width) + " is not positive");
    }
    if (header.height == 0) return refuse(error, "height is zero");
    const bool top_down = header.height < 0;
    // Widened before taking the absolute value, because -2147483648 has no positive counterpart in
    // 32 bits.
    const std::int64_t height = std::llabs(static_cast<std::int64_t>(header.height));
    // Limits the size of the pixel buffer allocated further down.
    if (header.width > kMaxBitmapSide || height > kMaxBitmapSide) {
        return refuse(error, std::to_string(header.width) + " x " + std::to_string(height) +
                                 " is larger than " + std::to_string(kMaxBitmapSide) +
                                 " pixels a side");
    }
    if (header.planes != 1) {
        return refuse(error, "plane count " + std::to_string(header.planes) + ", expected 1");
    }
    if (header.bits_per_pixel != 8 && header.bits_per_pixel != 24) {
        return refuse(error, std::to_string(header.bits_per_pixel) +
                                 " bits per pixel are not supported (8 or 24)");
    }
    if (header.compression != kUncompressed) {
        return refuse(error, "compression " + std::to_string(header.compression) +
                                 " is not supported (uncompressed only)");
    }

    const bool paletted = header.bits_per_pixel == 8;
    // A count of 0 means the full 256 colours at 8 bits. At 24 bits it means no palette, while a
    // non-zero count still describes entries that must be skipped to reach the pixels.
    const std::uint64_t colours =
        paletted && header.colours_used == 0 ? kMaxPaletteColours : header.colours_used;
    if (colours > kMaxPaletteColours) {
        return refuse(error,
                      "palette of " + std::to_string(colours) + " colours is larger than 256");
    }
    if (paletted && header.colours_important > colours) {
        return refuse(error, "important colour count " + std::to_string(header.colours_important) +
                                 " exceeds the " + std::to_string(colours) + "-colour palette");
    }
    // For example, a 40-byte header with 256 colours puts the pixels at 40 + 256 * 4 = 1064.
    const std::uint64_t pixel_offset = header.header_size + colours * kPaletteEntrySize;
    if (pixel_offset > size) {
        return refuse(error, "palette of " + std::to_string(colours) + " colours runs past the " +
                                 std::to_string(size) + "-byte resource");
    }
    // Rows are padded to a multiple of four bytes. At 8 bits, width 162 gives (1296 + 31) / 32 * 4
    // = 164; at 24 bits, width 3 gives (72 + 31) / 32 * 4 = 12. The division must come before the
    // multiplication.
    const std::uint64_t stride =
        (static_cast<std::uint64_t>(header.width) * header.bits_per_pixel + 31) / 32 * 4;
    const std::uint64_t pixel_bytes = stride * static_cast<std::uint64_t>(height);
    // Zero is accepted as not stated, and a larger value is let through; the computed size is used
    // either way.
    if (header.image_size != 0 && header.image_size < pixel_bytes) {
        return refuse(error, "image size field " + std::to_string(header.image_size) +
                                 " is smaller than the " + std::to_string(pixel_bytes) +
                                 " bytes of its pixels");
    }
    // The subtraction in the message cannot wrap, since the offset was already found to be within
    // the resource. Extra bytes after the pixels are accepted.
    if (pixel_offset + pixel_bytes > size) {
        return refuse(error,
                      "pixels need " + std::to_string(pixel_bytes) + " bytes, the resource holds " +
                          std::to_string(size - pixel_offset) + " after the header and palette");
    }

    Bitmap bitmap{.width = header.width,
                  .height = static_cast<int>(height),
                  .bits_per_pixel = header.bits_per_pixel,
                  .pixels = {}};
    bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height);
    const std::size_t palette = header.header_size;
    for (int row = 0; row < bitmap.height; ++row) {
        // Stored rows run bottom-up unless the height was negative.
        const int stored_row = top_down ? row : bitmap.height - 1 - row;
        // Stepping by stride skips the padding. In a bottom-up bitmap of height 3, output row 0
        // comes from stored row 2, at pixel_offset + 2 * stride.
        const std::size_t start = pixel_offset + static_cast<std::size_t>(stored_row) * stride;
        Rgb* out = &bitmap.pixels[static_cast<std::size_t>(row) * bitmap.width];
        for (int x = 0; x < bitmap.width; ++x) {
            if (paletted) {
                const std::uint32_t index = bytes[start + x];
                // With a 16-colour palette, index 16 would take pixel bytes for a colour. One such
                // pixel refuses the whole bitmap, and the rows decoded so far are dropped.
                if (index >= colours) {
                    return refuse(error, "pixel (" + std::to_string(x) + ", " +
                                             std::to_string(row) + ") uses colour " +
                                             std::to_string(index) + " of a " +
                                             std::to_string(colours) + "-colour palette");
                }
                const std::size_t entry = palette + index * kPaletteEntrySize;  // blue, green, red
                out[x] = Rgb{bytes[entry + 2], bytes[entry + 1], bytes[entry]};
            } else {
                const std::size_t at = start + static_cast<std::size_t>(x) * 3;  // blue, green, red
                out[x] = Rgb{bytes[at + 2], bytes[at + 1], bytes[at]};
            }
        }
    }
    return bitmap;
}

}  // namespace host
