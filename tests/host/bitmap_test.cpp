// Bitmaps as module resources hold them: 8-bit paletted and 24-bit pictures
// read pixel for pixel (small, odd-sized, asymmetric fixtures in distinct
// colours, so a flip or a red/blue swap shows), and malformed headers
// refused with the reason; read straight into a texture, the same pictures
// and the same refusals.
#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "host/bitmaps/bitmap.h"
#include "host/bitmaps/texture.h"

namespace {

using host::Rgb;

// A device-independent bitmap as a resource holds it (no file header).
struct BitmapShape {
    int width;
    int height;  // negative for rows stored top-down
    // Taken as 8 or 24: make_dib writes palette indexes for 8 and three colour bytes a pixel for
    // anything else.
    int bits;
    // Must hold width times the absolute height entries, since make_dib indexes it without a
    // check. The order stays top row first even when height asks for bottom-up storage.
    std::vector<Rgb> pixels;         // the top row first
    std::uint32_t colours_used = 0;  // 8-bit: 0 gives a palette of every distinct colour
};

// Writes the low byte first, over bytes that must already exist: the vector is never grown here.
// The tests use it both to build a header and to spoil one.
void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
    out[at] = v & 0xFF;
    out[at + 1] = v >> 8;
}

void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = (v >> (8 * i)) & 0xFF;
}

// Size in bytes of a BITMAPINFOHEADER, after which the palette starts, or the pixels when there is
// no palette.
constexpr std::size_t kHeader = 40;
// Byte offsets from the start of the header. Planes and bits are 16-bit fields written with put16,
// the others 32-bit ones written with put32.
constexpr std::size_t kWidthAt = 4, kHeightAt = 8, kPlanesAt = 12, kBitsAt = 14,
                      kCompressionAt = 16, kImageSizeAt = 20, kColoursUsedAt = 32,
                      kColoursImportantAt = 36;

// Lays out header, palette and rows in one zero-filled buffer, so a field not written here, such
// as the compression, reads as 0. The pixels given top row first are put in stored order, which
// lets one expected list serve both row directions.
std::vector<std::uint8_t> make_dib(const BitmapShape& shape) {
    const int rows = shape.height < 0 ? -shape.height : shape.height;
    std::vector<Rgb> palette;
    if (shape.bits == 8) {
        for (const Rgb& c : shape.pixels) {
            // Colours enter in order of first appearance, so a pixel's index follows from the
            // pixel list: red, blue, blue gives the indexes 0, 1, 1.
            if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
        }
        // Filler goes after the real colours and leaves their indexes alone. A colours_used below
        // the number of distinct colours has no effect.
        if (shape.colours_used > palette.size()) palette.resize(shape.colours_used, Rgb{1, 2, 3});
    }
    // Rows are padded to a multiple of 4 bytes. Five pixels at 8 bits are 40 bits, rounded up to 8
    // bytes; at 24 bits they are 120 bits, rounded up to 16 bytes, one of them padding.
    const std::size_t stride = (static_cast<std::size_t>(shape.width) * shape.bits + 31) / 32 * 4;
    std::vector<std::uint8_t> out(kHeader + palette.size() * 4 + stride * rows, 0);
    put32(out, 0, kHeader);
    put32(out, kWidthAt, static_cast<std::uint32_t>(shape.width));
    // A negative height goes in as its two's complement bits, which is how the format marks rows
    // stored top-down.
    put32(out, kHeightAt, static_cast<std::uint32_t>(shape.height));
    put16(out, kPlanesAt, 1);
    put16(out, kBitsAt, static_cast<std::uint16_t>(shape.bits));
    put32(out, kImageSizeAt, static_cast<std::uint32_t>(stride * rows));
    // The count of entries really written, filler included, and 0 for a 24-bit picture.
    put32(out, kColoursUsedAt, static_cast<std::uint32_t>(palette.size()));
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // Entries are stored blue, green, red; the fourth byte stays 0 from the buffer's fill.
        out[kHeader + 4 * i] = palette[i].b;
        out[kHeader + 4 * i + 1] = palette[i].g;
        out[kHeader + 4 * i + 2] = palette[i].r;
    }
    const std::size_t pixels_at = kHeader + palette.size() * 4;
    for (int row = 0; row < rows; ++row) {
        // Bottom-up storage mirrors the rows: of three, row 0 is stored as row 2 and row 2 as row
        // 0.
        const int stored = shape.height < 0 ? row : rows - 1 - row;
        for (int x = 0; x < shape.width; ++x) {
            const Rgb& c = shape.pixels[static_cast<std::size_t>(row) * shape.width + x];
            std::uint8_t* p = &out[pixels_at + stored * stride];
            if (shape.bits == 8) {
                // The index is the position of the first equal palette entry. It fits a byte only
                // while the pixels have at most 256 distinct colours.
                p[x] = static_cast<std::uint8_t>(std::find(palette.begin(), palette.end(), c) -
                                                 palette.begin());
            } else {
                p[3 * x] = c.b, p[3 * x + 1] = c.g, p[3 * x + 2] = c.r;
            }
        }
    }
    return out;
}

// 5 x 3, every pixel its own colour, no two alike under a flip or a swap of red and blue.
std::vector<Rgb> odd_fixture() {
    // Red depends on the column alone and green on the row alone, so a misplaced pixel shows by
    // its colour. The values stay within a byte: red ends at 170, green at 160, and blue falls no
    // lower than 200 - 52 - 10 = 138.
    std::vector<Rgb> pixels;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            pixels.push_back(Rgb{static_cast<std::uint8_t>(10 + 40 * x),
                                 static_cast<std::uint8_t>(20 + 70 * y),
                                 static_cast<std::uint8_t>(200 - 13 * x - 5 * y)});
        }
    }
    return pixels;
}

// The width only turns an index into coordinates for the message: with width 5, entry 7 is pixel
// (2, 1). A failed size check leaves this helper but not the test that called it.
void expect_pixels(const host::Bitmap& bitmap, const std::vector<Rgb>& expected, int width) {
    ASSERT_EQ(bitmap.pixels.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Rgb& got = bitmap.pixels[i];
        const Rgb& want = expected[i];
        EXPECT_EQ(got, want) << "pixel (" << i % width << ", " << i / width << ") is ("
                             << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                             << "), expected (" << int(want.r) << ", " << int(want.g) << ", "
                             << int(want.b) << ")";
    }
}

// A texture read straight from the bytes is the one made from the parsed bitmap.
void expect_same_texture(const std::vector<std::uint8_t>& bytes, bool transparent_black) {
    // Names the keying in each failure below, as a test calls this helper once for each setting.
    SCOPED_TRACE(transparent_black ? "black keyed out" : "black kept");
    std::string error;
    const auto bitmap = host::parse_bitmap(bytes, &error);
    ASSERT_TRUE(bitmap) << error;
    const auto texture = host::read_texture(bytes, transparent_black, &error);
    ASSERT_TRUE(texture) << error;
    const host::Texture expected = host::make_texture(*bitmap, transparent_black);
    ASSERT_EQ(texture->width, expected.width);
    ASSERT_EQ(texture->height, expected.height);
    EXPECT_EQ(texture->padded, expected.padded);
    // The counts must agree before the loop, which uses the expected list's indexes on the other
    // list.
    ASSERT_EQ(texture->runs.size(), expected.runs.size());
    for (std::size_t i = 0; i < expected.runs.size(); ++i) {
        const host::PixelRun& got = texture->runs[i];
        const host::PixelRun& want = expected.runs[i];
        EXPECT_TRUE(got.row == want.row && got.begin == want.begin && got.length == want.length &&
                    got.opaque == want.opaque)
            << "run " << i;
    }
}

struct GoodCase {
    const char* name;
    int bits;
    bool top_down;
    // Lets the test framework print the case by its name instead of its raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const GoodCase& c) { return out << c.name; }
};

class BitmapReads : public ::testing::TestWithParam<GoodCase> {};

TEST_P(BitmapReads, EveryPixelInPlace) {
    const GoodCase& c = GetParam();
    const auto pixels = odd_fixture();
    const auto bytes =
        make_dib({.width = 5, .height = c.top_down ? -3 : 3, .bits = c.bits, .pixels = pixels});
    std::string error;
    const auto bitmap = host::parse_bitmap(bytes, &error);
    ASSERT_TRUE(bitmap) << error;
    EXPECT_EQ(bitmap->width, 5);
    // The height read back is 3 for the top-down cases too, though their header holds -3.
    EXPECT_EQ(bitmap->height, 3);
    EXPECT_EQ(bitmap->bits_per_pixel, c.bits);
    expect_pixels(*bitmap, pixels, 5);
}

TEST_P(BitmapReads, AsTheSameTextureStraightFromItsBytes) {
    const GoodCase& c = GetParam();
    // Pure black among the colours, to be keyed out or kept.
    std::vector<Rgb> pixels = odd_fixture();
    // Entries 1, 7 and 8 are pixels (1, 0), (2, 1) and (3, 1): a single black pixel in the top
    // row, two side by side in the middle row, and none in the bottom row.
    pixels[1] = pixels[7] = pixels[8] = Rgb{0, 0, 0};
    const auto bytes =
        make_dib({.width = 5, .height = c.top_down ? -3 : 3, .bits = c.bits, .pixels = pixels});
    expect_same_texture(bytes, true);
    expect_same_texture(bytes, false);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, BitmapReads,
                         ::testing::Values(GoodCase{"paletted_bottom_up", 8, false},
                                           GoodCase{"true_colour_bottom_up", 24, false},
                                           GoodCase{"paletted_top_down", 8, true},
                                           GoodCase{"true_colour_top_down", 24, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bitmap, ReadsAShortPaletteAndAPaletteOfEveryColour) {
    const std::vector<Rgb> two = {Rgb{255, 0, 0}, Rgb{0, 0, 255}, Rgb{0, 0, 255}};
    auto bytes = make_dib({.width = 3, .height = 1, .bits = 8, .pixels = two});
    std::string error;
    auto bitmap = host::parse_bitmap(bytes, &error);
    ASSERT_TRUE(bitmap) << error;
    expect_pixels(*bitmap, two, 3);

    // A count of 0 means the full 256 entries.
    bytes = make_dib({.width = 3, .height = 1, .bits = 8, .pixels = two, .colours_used = 256});
    // The buffer already holds 256 entries, two real and 254 filler, so only the count field
    // changes and the pixels still start at 40 + 1024 bytes.
    put32(bytes, kColoursUsedAt, 0);
    bitmap = host::parse_bitmap(bytes, &error);
    ASSERT_TRUE(bitmap) << error;
    expect_pixels(*bitmap, two, 3);
}

// One field spoiled in a good 8-bit picture, and the reason it is refused.
struct BadCase {
    const char* name;
    // Changes the bytes in place, and may shorten them. A plain function pointer suffices because
    // the lambdas capture nothing.
    void (*spoil)(std::vector<std::uint8_t>& bytes);
    // A fragment to be found in the reason given, not the whole of it.
    const char* reason;
    friend std::ostream& operator<<(std::ostream& out, const BadCase& c) { return out << c.name; }
};

// The numbers in these reasons come from the 5 x 3 picture with six colours that the tests build:
// 40 bytes of header, 24 of palette and 24 of pixels, 88 in all. Changing that picture means
// changing them too. Index 6 is the first past the palette, and the first stored byte belongs to
// the bottom row, hence pixel (0, 2).
const BadCase kBadCases[] = {
    {"too_small", [](auto& b) { b.resize(39); }, "too small for a bitmap header"},
    {"core_header", [](auto& b) { put32(b, 0, 12); }, "smaller than a BITMAPINFOHEADER"},
    {"header_past_end", [](auto& b) { put32(b, 0, 4000); }, "header size 4000 runs past"},
    {"zero_width", [](auto& b) { put32(b, kWidthAt, 0); }, "width 0 is not positive"},
    {"negative_width", [](auto& b) { put32(b, kWidthAt, static_cast<std::uint32_t>(-5)); },
     "width -5 is not positive"},
    {"zero_height", [](auto& b) { put32(b, kHeightAt, 0); }, "height is zero"},
    {"lowest_height",
     [](auto& b) {
         // The lowest 32-bit value has no positive counterpart in 32 bits, so a plain negation to
         // get the row count would overflow; it has to be refused as too large.
         put32(b, kHeightAt, static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::min()));
     },
     "larger than 16384 pixels a side"},
    {"too_wide", [](auto& b) { put32(b, kWidthAt, 20000); }, "larger than 16384 pixels a side"},
    {"two_planes", [](auto& b) { put16(b, kPlanesAt, 2); }, "plane count 2, expected 1"},
    {"four_bits", [](auto& b) { put16(b, kBitsAt, 4); }, "4 bits per pixel are not supported"},
    {"thirty_two_bits", [](auto& b) { put16(b, kBitsAt, 32); },
     "32 bits per pixel are not supported"},
    {"run_length", [](auto& b) { put32(b, kCompressionAt, 1); }, "compression 1 is not supported"},
    {"huge_palette", [](auto& b) { put32(b, kColoursUsedAt, 300); }, "palette of 300 colours"},
    {"important_past_palette", [](auto& b) { put32(b, kColoursImportantAt, 9); },
     "important colour count 9 exceeds the 6-colour palette"},
    {"palette_past_end", [](auto& b) { put32(b, kColoursUsedAt, 200); },
     "palette of 200 colours runs past"},
    {"pixels_cut_short", [](auto& b) { b.pop_back(); }, "pixels need 24 bytes"},
    {"image_size_short", [](auto& b) { put32(b, kImageSizeAt, 23); },
     "image size field 23 is smaller than the 24 bytes"},
    {"index_past_palette", [](auto& b) { b[kHeader + 6 * 4] = 6; },
     "pixel (0, 2) uses colour 6 of a 6-colour palette"},
};

class BitmapRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(BitmapRefuses, WithTheReason) {
    const BadCase& c = GetParam();
    // 5 x 3 with six colours; rows 8 bytes apart.
    std::vector<Rgb> pixels(15, Rgb{9, 9, 9});
    // Five reds from 0 to 200 in the top row and one shared colour below make the six palette
    // entries.
    for (int i = 0; i < 5; ++i) pixels[i] = Rgb{static_cast<std::uint8_t>(50 * i), 0, 0};
    auto bytes = make_dib({.width = 5, .height = 3, .bits = 8, .pixels = pixels});
    // Shows that the refusal below comes from the spoiled field and not from the picture itself.
    // It also reads without a place for the reason.
    ASSERT_TRUE(host::parse_bitmap(bytes, nullptr)) << "the unspoiled picture must read";
    c.spoil(bytes);
    std::string error;
    EXPECT_FALSE(host::parse_bitmap(bytes, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << "reason given: " << error;
}

TEST_P(BitmapRefuses, AsATextureWithTheSameReason) {
    const BadCase& c = GetParam();
    std::vector<Rgb> pixels(15, Rgb{9, 9, 9});
    for (int i = 0; i < 5; ++i) pixels[i] = Rgb{static_cast<std::uint8_t>(50 * i), 0, 0};
    auto bytes = make_dib({.width = 5, .height = 3, .bits = 8, .pixels = pixels});
    c.spoil(bytes);
    std::string bitmap_error, texture_error;
    // The parsed bitmap's refusal is the yardstick, so the test stops here if there is none. The
    // two reasons are then compared whole, not by fragment.
    ASSERT_FALSE(host::parse_bitmap(bytes, &bitmap_error));
    EXPECT_FALSE(host::read_texture(bytes, true, &texture_error));
    EXPECT_EQ(texture_error, bitmap_error);
}

INSTANTIATE_TEST_SUITE_P(Fields, BitmapRefuses, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bitmap, RefusesEveryTruncation) {
    for (int bits : {8, 24}) {
        const auto bytes =
            make_dib({.width = 5, .height = 3, .bits = bits, .pixels = odd_fixture()});
        // Runs from no bytes at all to one byte short. The 24-bit picture ends in a padding byte,
        // so losing padding alone must be refused as well.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + length);
            std::string error;
            EXPECT_FALSE(host::parse_bitmap(cut, &error))
                << bits << "-bit picture cut to " << length << " of " << bytes.size() << " bytes";
            EXPECT_FALSE(error.empty());
        }
    }
}

}  // namespace
