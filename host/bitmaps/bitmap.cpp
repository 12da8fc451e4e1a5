/*
 * Turns the bytes of a bitmap resource into rows of colours, in two stages. read_bitmap_layout
 * checks the header fields against each other and against the resource's size, and works out where
 * the palette and the rows lie. The row and palette functions then index the bytes by that layout
 * without checking again, so a layout must be used with the bytes it was read from. parse_bitmap
 * runs the stages in order: layout, palette, then each row from the top. A refusal at either stage
 * comes back as an empty optional, with the offending number in the reason.
 */
#include "host/bitmaps/bitmap.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace host {
namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;  // BI_RGB
constexpr std::uint32_t kPaletteEntrySize = 4;

// Little-endian, put together byte by byte, so neither the alignment of the resource nor the
// machine's byte order matters. The caller makes sure that at + 1 lies inside the bytes.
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

struct InfoHeader {
    std::uint32_t header_size;
    std::int32_t width;
    std::int32_t height;
    std::uint16_t planes;
    std::uint16_t bits_per_pixel;
    std::uint32_t compression;
    std::uint32_t image_size;
    std::uint32_t colours_used;
    std::uint32_t colours_important;
};

// Reads up to byte 39, so the caller must have checked for kInfoHeaderSize bytes first. Bytes 24
// to 31, the two resolution fields, are skipped. A longer header starts with these same 40 bytes.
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

// Returning nullopt_t lets a check store its reason and leave in one return statement. A null
// error drops the reason, and the refusal stands.
std::nullopt_t refuse(std::string* error, std::string reason) {
    if (error != nullptr) *error = std::move(reason);
    return std::nullopt;
}

}  // namespace

std::optional<BitmapLayout> read_bitmap_layout(std::span<const std::uint8_t> bytes,
                                               std::string* error) {
    // Held in 64 bits, as are the offsets below, so that sums and products of 32-bit header fields
    // cannot wrap and slip past a comparison.
    const std::uint64_t size = bytes.size();
    if (size < kInfoHeaderSize) {
        return refuse(error, "resource of " + std::to_string(size) +
                                 " bytes is too small for a bitmap header");
    }
    const InfoHeader header = read_header(bytes);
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
    // Widened before the sign is dropped, because -2147483648 has no positive counterpart in 32
    // bits. It becomes 2147483648 here and the side limit refuses it.
    const std::int64_t height = std::llabs(static_cast<std::int64_t>(header.height));
    // Past this check the height fits an int again, and the pixel bytes stay small: at most 49152
    // bytes a row times 16384 rows.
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
    // Zero in a paletted bitmap stands for the full 256 colours. A 24-bit bitmap may carry a
    // palette too; its entries are counted as given, so that the pixels are looked for after them.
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
    // The palette starts where the header says it ends, not at byte 40. With a 40-byte header and
    // 256 colours the pixels start at 40 + 256 * 4 = 1064.
    const std::uint64_t pixel_offset = header.header_size + colours * kPaletteEntrySize;
    if (pixel_offset > size) {
        return refuse(error, "palette of " + std::to_string(colours) + " colours runs past the " +
                                 std::to_string(size) + "-byte resource");
    }
    // Rows are padded to a multiple of four bytes. Five pixels of 24 bits are 120 bits: (120 + 31)
    // / 32 = 4 words, so 16 bytes for 15 bytes of colour.
    const std::uint64_t stride =
        (static_cast<std::uint64_t>(header.width) * header.bits_per_pixel + 31) / 32 * 4;
    const std::uint64_t pixel_bytes = stride * static_cast<std::uint64_t>(height);
    // Zero is accepted as "not given", and a larger value passes too; the size worked out from the
    // sides is what the next check uses.
    if (header.image_size != 0 && header.image_size < pixel_bytes) {
        return refuse(error, "image size field " + std::to_string(header.image_size) +
                                 " is smaller than the " + std::to_string(pixel_bytes) +
                                 " bytes of its pixels");
    }
    // The palette check above has shown pixel_offset <= size, so the subtraction in the message
    // cannot wrap.
    if (pixel_offset + pixel_bytes > size) {
        return refuse(error,
                      "pixels need " + std::to_string(pixel_bytes) + " bytes, the resource holds " +
                          std::to_string(size - pixel_offset) + " after the header and palette");
    }

    return BitmapLayout{.width = header.width,
                        .height = static_cast<int>(height),
                        .bits_per_pixel = header.bits_per_pixel,
                        .top_down = top_down,
                        .palette_at = header.header_size,
                        .colours = static_cast<std::uint32_t>(colours),
                        .pixels_at = static_cast<std::size_t>(pixel_offset),
                        .stride = static_cast<std::size_t>(stride)};
}

const std::uint8_t* bitmap_row(std::span<const std::uint8_t> bytes, const BitmapLayout& layout,
                               int y) {
    // Stored rows run bottom-up unless the height was negative.
    const int stored_row = layout.top_down ? y : layout.height - 1 - y;
    // y must lie in [0, height). In a bottom-up bitmap of 3 rows, y = 0 gives stored row 2, the
    // last one in the bytes.
    return bytes.data() + layout.pixels_at + static_cast<std::size_t>(stored_row) * layout.stride;
}

bool row_within_palette(const std::uint8_t* row, const BitmapLayout& layout, int y,
                        std::string* error) {
    if (layout.colours >= kMaxPaletteColours) return true;  // every byte names an entry
    // The whole row is reduced to its highest index first, so a good row costs one simple pass;
    // the column is searched for when the row is already known to be bad.
    std::uint8_t highest = 0;
    for (int x = 0; x < layout.width; ++x) highest = std::max(highest, row[x]);
    if (highest < layout.colours) return true;
    // The search needs no bound: the highest index is not below layout.colours, so it stops within
    // the row.
    int x = 0;
    while (row[x] < layout.colours) ++x;
    if (error != nullptr) {
        *error = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") uses colour " +
                 std::to_string(row[x]) + " of a " + std::to_string(layout.colours) +
                 "-colour palette";
    }
    return false;
}

std::optional<Bitmap> parse_bitmap(std::span<const std::uint8_t> bytes, std::string* error) {
    const std::optional<BitmapLayout> layout = read_bitmap_layout(bytes, error);
    if (!layout) return std::nullopt;
    Bitmap bitmap{.width = layout->width,
                  .height = layout->height,
                  .bits_per_pixel = layout->bits_per_pixel,
                  .pixels = {}};
    // The layout check has shown that the resource holds at least one byte for each of these
    // pixels, so a short resource claiming huge sides is refused before this allocation.
    bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height);
    const bool paletted = layout->bits_per_pixel == 8;
    // With 256 entries, any byte used as an index stays inside the array.
    std::array<Rgb, kMaxPaletteColours> palette{};
    // Nothing is read for 24-bit bitmaps, whose pixels hold their own colours.
    for (std::uint32_t i = 0; paletted && i < layout->colours && i < kMaxPaletteColours; ++i) {
        palette[i] = palette_colour(bytes, *layout, i);
    }
    for (int y = 0; y < bitmap.height; ++y) {
        const std::uint8_t* in = bitmap_row(bytes, *layout, y);
        Rgb* out = &bitmap.pixels[static_cast<std::size_t>(y) * bitmap.width];
        if (paletted) {
            // Checked before the row is converted. A refusal here gives up the whole bitmap,
            // including the rows already done.
            if (!row_within_palette(in, *layout, y, error)) return std::nullopt;
            for (int x = 0; x < bitmap.width; ++x) out[x] = palette[in[x]];
        } else {
            for (int x = 0; x < bitmap.width; ++x) {
                out[x] = Rgb{in[3 * x + 2], in[3 * x + 1], in[3 * x]};  // stored blue, green, red
            }
        }
    }
    return bitmap;
}

}  // namespace host
