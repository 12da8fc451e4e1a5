// The bitmap writer: header fields, palette, bottom-up rows and their padding,
// checked by reading the bytes back with an independent reader.
#include "art/toolkit/bitmap_file.h"

#include <gtest/gtest.h>

#include "tests/art/bitmap_reader.h"

namespace {

using art::IndexedImage;
using art::Rgb;
using art::TrueColourImage;
using art_test::ReadBitmap;

// Both formats open with a 14-byte file header and a 40-byte info header, so 24-bit pixels start
// at offset 54 and 8-bit ones after the palette, at 54 + 1024 = 1078.
constexpr std::uint32_t kHeaders = 14 + 40;
// Four bytes an entry for all 256 entries, however few of them a picture uses.
constexpr std::uint32_t kPaletteBytes = 256 * 4;

// 5 x 3, every pixel a different index, so a flipped, mirrored or shifted
// row cannot pass; palette entries with distinct red, green and blue.
IndexedImage indexed_fixture() {
    IndexedImage picture = {.width = 5, .height = 3, .palette = {}, .indices = {}};
    // Red rises, green falls and blue steps by 7, wrapping at 256: entry 100 is (100, 155, 188),
    // since 700 - 512 = 188.
    for (int i = 0; i < art::kPaletteSize; ++i) {
        picture.palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                              static_cast<std::uint8_t>(i * 7)};
    }
    // Indices run from 10 to 24 row by row from the top, so the bottom row holds 20 to 24.
    for (int i = 0; i < picture.width * picture.height; ++i) {
        picture.indices.push_back(static_cast<std::uint8_t>(10 + i));
    }
    return picture;
}

// 3 x 2 in six distinct colours with unequal channels.
TrueColourImage true_colour_fixture() {
    return {
        .width = 3,
        .height = 2,
        .pixels = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}, {200, 100, 50}, {1, 2, 3}}};
}

TEST(BitmapFile, IndexedHeadersDescribeAnUncompressedBottomUpPicture) {
    const ReadBitmap bitmap{art::encode_bitmap(indexed_fixture())};
    EXPECT_EQ(bitmap.bytes[0], 'B');
    EXPECT_EQ(bitmap.bytes[1], 'M');
    EXPECT_EQ(bitmap.file_size(), bitmap.bytes.size());
    EXPECT_EQ(bitmap.pixel_offset(), kHeaders + kPaletteBytes);
    EXPECT_EQ(bitmap.info_size(), 40u);
    EXPECT_EQ(bitmap.width(), 5);
    EXPECT_EQ(bitmap.height(), 3);  // positive: bottom-up
    EXPECT_EQ(bitmap.planes(), 1u);
    EXPECT_EQ(bitmap.bits(), 8u);
    EXPECT_EQ(bitmap.compression(), 0u);
    // Five one-byte pixels are padded to 8 bytes a row, and only the pixel rows count here, not
    // the headers or the palette.
    EXPECT_EQ(bitmap.image_size(), 8u * 3u);
    EXPECT_EQ(bitmap.colours_used(), 256u);
    EXPECT_EQ(bitmap.bytes.size(), kHeaders + kPaletteBytes + 8u * 3u);
}

TEST(BitmapFile, IndexedPaletteAndRowsReadBackInPlace) {
    const IndexedImage picture = indexed_fixture();
    const ReadBitmap bitmap{art::encode_bitmap(picture)};
    for (int i = 0; i < art::kPaletteSize; ++i) {
        // The reader turns the stored blue, green, red back into red, green, blue, so a writer
        // that kept the picture's channel order would fail here.
        EXPECT_EQ(bitmap.palette(i), picture.palette[i]) << "palette entry " << i;
        EXPECT_EQ(bitmap.bytes[kHeaders + 4 * i + 3], 0) << "reserved byte of entry " << i;
    }
    // The first stored row is the picture's bottom row.
    EXPECT_EQ(bitmap.bytes[bitmap.pixel_offset()], picture.indices[2 * 5]);
    // The reader counts y from the top and flips it itself: row 0 is looked up at 1078 + 2 * 8 =
    // 1094, the last of the three stored rows.
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            EXPECT_EQ(bitmap.index(x, y), picture.indices[y * 5 + x]) << x << ", " << y;
        }
        // Bytes 5 to 7 of each stored row lie past the pixels and must be zero, not leftover data.
        for (std::size_t pad = 5; pad < bitmap.row_size(); ++pad) {
            EXPECT_EQ(bitmap.bytes[bitmap.offset_of(0, y) + pad], 0) << "padding of row " << y;
        }
    }
}

TEST(BitmapFile, TrueColourRowsAreBlueGreenRedBottomUpAndPadded) {
    const TrueColourImage picture = true_colour_fixture();
    const ReadBitmap bitmap{art::encode_bitmap(picture)};
    EXPECT_EQ(bitmap.file_size(), bitmap.bytes.size());
    EXPECT_EQ(bitmap.pixel_offset(), kHeaders);
    EXPECT_EQ(bitmap.bits(), 24u);
    // Zero goes with the missing palette: the pixels follow the headers directly.
    EXPECT_EQ(bitmap.colours_used(), 0u);
    EXPECT_EQ(bitmap.row_size(), 12u);  // 9 bytes of pixels, 3 of padding
    EXPECT_EQ(bitmap.image_size(), 12u * 2u);
    // The bottom row first, each pixel blue, green, red.
    const std::vector<std::uint8_t> first_row(bitmap.bytes.begin() + kHeaders,
                                              bitmap.bytes.begin() + kHeaders + 12);
    // Pixels 3 to 5 of the fixture form the bottom row. (10, 20, 30) is stored as 30, 20, 10, and
    // the closing three zeros are the padding after 9 bytes of pixels.
    EXPECT_EQ(first_row, (std::vector<std::uint8_t>{30, 20, 10, 50, 100, 200, 3, 2, 1, 0, 0, 0}));
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            EXPECT_EQ(bitmap.colour(x, y), picture.at(x, y)) << x << ", " << y;
        }
    }
}

// Row sizes across widths: every row is padded to a multiple of 4 bytes.
struct RowCase {
    int width;
    int height;
    // Bytes in a stored row at one byte a pixel, padding included: width 29 gives 32.
    std::uint32_t indexed_row;
    // The same at three bytes a pixel: width 29 gives 87, padded to 88.
    std::uint32_t true_colour_row;
};

class BitmapRowPadding : public testing::TestWithParam<RowCase> {};

TEST_P(BitmapRowPadding, FileSizeFollowsPaddedRows) {
    const RowCase row = GetParam();
    const auto count = static_cast<std::size_t>(row.width * row.height);
    IndexedImage indexed = {.width = row.width, .height = row.height, .palette = {}, .indices = {}};
    // Only file sizes are compared, so one index, and one colour below, serves for every pixel.
    indexed.indices.assign(count, 1);
    const TrueColourImage true_colour = {
        .width = row.width, .height = row.height, .pixels = std::vector<Rgb>(count, Rgb{1, 2, 3})};

    // For 29 x 47 the indexed file takes 1078 + 32 * 47 = 2582 bytes and the true-colour one 54 +
    // 88 * 47 = 4190.
    EXPECT_EQ(art::encode_bitmap(indexed).size(),
              kHeaders + kPaletteBytes + row.indexed_row * row.height)
        << row.width << " x " << row.height;
    EXPECT_EQ(art::encode_bitmap(true_colour).size(), kHeaders + row.true_colour_row * row.height)
        << row.width << " x " << row.height;
}

// Widths 1 to 4 need every possible amount of padding, 0 to 3 bytes, in both formats. Width 120
// needs none in either, and 29 needs three bytes indexed but one in true colour.
INSTANTIATE_TEST_SUITE_P(
    Widths, BitmapRowPadding,
    testing::Values(RowCase{.width = 1, .height = 1, .indexed_row = 4, .true_colour_row = 4},
                    RowCase{.width = 2, .height = 3, .indexed_row = 4, .true_colour_row = 8},
                    RowCase{.width = 3, .height = 2, .indexed_row = 4, .true_colour_row = 12},
                    RowCase{.width = 4, .height = 1, .indexed_row = 4, .true_colour_row = 12},
                    RowCase{.width = 5, .height = 2, .indexed_row = 8, .true_colour_row = 16},
                    RowCase{.width = 120, .height = 21, .indexed_row = 120, .true_colour_row = 360},
                    RowCase{.width = 29, .height = 47, .indexed_row = 32, .true_colour_row = 88}));

}  // namespace
