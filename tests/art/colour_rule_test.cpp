// The colour rule: pure black only where nothing is painted, never where
// paint is, however dark the paint or thin its coverage.
#include "art/toolkit/colour_rule.h"

#include <gtest/gtest.h>

#include <numbers>
#include <set>

namespace {

using art::Rgb;

constexpr Rgb kBlack = {0, 0, 0};

// Packs a pixel with alpha in the top byte, then red, green and blue. Nothing is masked, so each
// argument must stay within 0 to 255 or it spills into its neighbour.
std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

struct PixelCase {
    const char* what;
    // The colour channels are already multiplied by the coverage, so none exceeds the alpha:
    // half-covered white is (128, 128, 128, 128).
    std::uint32_t premultiplied_argb;
    Rgb stored;
};

class StoredColour : public testing::TestWithParam<PixelCase> {};

// With the default rule: backdrop (14, 14, 15), drawn from alpha 32 on.
TEST_P(StoredColour, FollowsTheRule) {
    const PixelCase c = GetParam();
    EXPECT_EQ(art::stored_colour(c.premultiplied_argb, {}), c.stored) << c.what;
}

// The blended cases add the backdrop's uncovered share to the paint. At alpha 32 that share is
// 223/255, so red is 32 + 12 = 44, green 12 and blue 13. Alpha 31 and 32 sit on either side of the
// threshold, and opaque black shows the substitute for pure black.
INSTANTIATE_TEST_SUITE_P(
    Pixels, StoredColour,
    testing::Values(PixelCase{"NothingPainted", argb(0, 0, 0, 0), kBlack},
                    PixelCase{"TooLittleCoverage", argb(31, 31, 31, 31), kBlack},
                    PixelCase{"JustEnoughCoverage", argb(32, 32, 0, 0), {44, 12, 13}},
                    PixelCase{"OpaqueColour", argb(255, 200, 100, 50), {200, 100, 50}},
                    PixelCase{"OpaquePureBlackPaint", argb(255, 0, 0, 0), {8, 8, 8}},
                    PixelCase{"HalfCoveredWhite", argb(128, 128, 128, 128), {135, 135, 135}},
                    PixelCase{"HalfCoveredBlack", argb(128, 0, 0, 0), {7, 7, 7}}),
    [](const auto& info) { return std::string(info.param.what); });

// Black paint over a black backdrop flattens to zero in all channels and must be replaced. A
// single unit of red is enough to keep a colour as it is, so (1, 0, 0) comes back unchanged.
TEST(ColourRule, DarkBackdropNeverFlattensToPureBlack) {
    const art::ColourRule onto_black = {.backdrop = kBlack};
    EXPECT_EQ(art::stored_colour(argb(200, 0, 0, 0), onto_black), art::paint::kNearBlack);
    EXPECT_EQ(art::stored_colour(argb(64, 1, 0, 0), onto_black), (Rgb{1, 0, 0}));
}

// An antialiased black disc on a transparent canvas: every pixel with
// coverage is drawn (index not 0, colour not pure black); every pixel without
// is index 0, pure black.
TEST(ColourRule, IndexedPictureKeepsPureBlackForUncoveredPixelsOnly) {
    art::Canvas canvas(31, 23);
    cairo_set_source_rgb(canvas.cr(), 0, 0, 0);
    // The fractional centre and radius leave partly covered pixels along the edge, which puts
    // alphas on both sides of the threshold to the test.
    cairo_arc(canvas.cr(), 14.3, 11.7, 9.6, 0, 2 * std::numbers::pi);
    cairo_fill(canvas.cr());

    const art::ColourRule rule = {};
    const art::IndexedImage indexed = art::to_indexed(canvas, rule);
    EXPECT_EQ(indexed.palette[art::kTransparentIndex], kBlack);
    int drawn = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const std::uint32_t alpha = canvas.pixel(x, y) >> 24;
            const std::uint8_t index = indexed.indices[y * canvas.width() + x];
            // The split is at the rule's threshold, not at zero: a thinly covered edge pixel below
            // it must get the transparent index too.
            if (alpha >= rule.coverage_threshold) {
                ++drawn;
                EXPECT_NE(index, art::kTransparentIndex) << x << ", " << y << " alpha " << alpha;
                EXPECT_NE(indexed.at(x, y), kBlack) << x << ", " << y << " alpha " << alpha;
            } else {
                EXPECT_EQ(index, art::kTransparentIndex) << x << ", " << y << " alpha " << alpha;
            }
        }
    }
    // Keeps the loop from passing on an empty canvas. The disc's area is about 290 pixels, so 250
    // leaves room for the edge.
    EXPECT_GT(drawn, 250);
}

// More colours than the palette holds: they are cut down to 255 entries, none
// pure black, each pixel close to its colour; the uncovered corner stays 0.
TEST(ColourRule, ManyColoursShareTheOtherPaletteEntries) {
    constexpr int kSize = 64;
    art::Canvas canvas(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (x + y < 8) continue;  // the corner stays unpainted
            // Each painted pixel has its own red and green pair, which gives 4096 - 36 = 4060
            // colours. Both coordinates are below 64, so x ^ y is too, and no channel exceeds 1.
            cairo_set_source_rgb(canvas.cr(), x / 63.0, y / 63.0, (x ^ y) / 63.0);
            // The rectangle lies exactly on the pixel grid, so the pixel is fully covered and no
            // neighbour is blended in.
            cairo_rectangle(canvas.cr(), x, y, 1, 1);
            cairo_fill(canvas.cr());
        }
    }
    const art::IndexedImage indexed = art::to_indexed(canvas);

    std::set<std::uint8_t> used;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const std::uint8_t index = indexed.indices[y * kSize + x];
            used.insert(index);
            if (x + y < 8) {
                EXPECT_EQ(index, art::kTransparentIndex) << x << ", " << y;
                continue;
            }
            // The reference is the colour the rule yields before the palette is reduced, so the
            // distance below measures the reduction alone.
            const Rgb want = art::stored_colour(canvas.pixel(x, y), {});
            const Rgb got = indexed.at(x, y);
            EXPECT_NE(got, kBlack) << x << ", " << y;
            EXPECT_LE(
                std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b), 48)
                << x << ", " << y;
        }
    }
    // A reduction that merged the colours into a few entries could still pass the distance check
    // in places. The count includes index 0, used by the corner.
    EXPECT_GT(used.size(), 240u) << "the palette is put to use";
    // Entry 0 is left out because it is the one that must be pure black.
    for (int i = 1; i < art::kPaletteSize; ++i) EXPECT_NE(indexed.palette[i], kBlack) << i;
}

// Few colours are kept exactly.
TEST(ColourRule, FewColoursAreKeptExactly) {
    art::Canvas canvas(7, 5);
    cairo_set_source_rgb(canvas.cr(), 0.2, 0.4, 0.6);
    cairo_rectangle(canvas.cr(), 1, 1, 3, 2);
    cairo_fill(canvas.cr());
    cairo_set_source_rgb(canvas.cr(), 1, 1, 1);
    cairo_rectangle(canvas.cr(), 4, 3, 2, 1);
    cairo_fill(canvas.cr());

    const art::IndexedImage indexed = art::to_indexed(canvas);
    // Fully covered pixels carry no backdrop: 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153.
    EXPECT_EQ(indexed.at(2, 2), (Rgb{51, 102, 153}));
    EXPECT_EQ(indexed.at(5, 3), (Rgb{255, 255, 255}));
    EXPECT_EQ(indexed.indices[0], art::kTransparentIndex);
    // The last pixel, (6, 4), lies outside both rectangles, as the first one does.
    EXPECT_EQ(indexed.indices[4 * 7 + 6], art::kTransparentIndex);
}

}  // namespace
