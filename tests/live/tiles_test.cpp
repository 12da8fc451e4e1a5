// Tiles: which changed between two frames, joined into rectangles, and the
// frame message that carries them, read back as the page reads it.
#include <gtest/gtest.h>

#include "tools/live/tiles.h"
#include "tools/live/view_encoding.h"

namespace {

using live::kTileSize;
using live::TileRect;
using live::TileSet;

// An odd-sized frame in distinct colours, so a swapped channel, row or
// column shows.
host::Canvas patterned(int width, int height) {
    host::Canvas canvas(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            canvas.at(x, y) = host::make_pixel((x * 7) & 0xFF, (y * 13) & 0xFF, (x + y * 3) & 0xFF);
        }
    }
    return canvas;
}

TEST(Tiles, GridCoversTheFrameWithShortTilesAtTheEdges) {
    TileSet tiles(37, 20);
    EXPECT_EQ(tiles.columns(), 3);
    EXPECT_EQ(tiles.rows(), 2);
    tiles.mark_all();
    const std::vector<TileRect> expected = {{0, 0, 37, 16}, {0, 16, 37, 4}};
    EXPECT_EQ(tiles.rectangles(), expected);
}

TEST(Tiles, MarkedRunsOfARowJoinIntoOneRectangle) {
    TileSet tiles(5 * kTileSize, 2 * kTileSize);
    tiles.mark(1, 0);
    tiles.mark(2, 0);
    tiles.mark(4, 0);
    tiles.mark(0, 1);
    const std::vector<TileRect> expected = {{16, 0, 32, 16}, {64, 0, 16, 16}, {0, 16, 16, 16}};
    EXPECT_EQ(tiles.rectangles(), expected);
    EXPECT_EQ(tiles.count(), 4u);
}

TEST(Tiles, PixelRectanglesMarkEveryTileTheyTouchClippedToTheFrame) {
    TileSet tiles(40, 40);
    tiles.mark_pixels(15, 15, 2, 2);  // the corner of four tiles
    EXPECT_EQ(tiles.count(), 4u);
    tiles.clear();
    tiles.mark_pixels(-10, -10, 5, 5);  // wholly outside
    tiles.mark_pixels(39, 39, 100, 100);
    EXPECT_EQ(tiles.count(), 1u);
    EXPECT_TRUE(tiles.marked(2, 2));
}

// Of the tiles the rectangles the host redrew touch, those whose pixels
// differ; a difference in a tile they do not touch is none of the host's
// frames' doing and is not looked for.
TEST(MarkDiffering, MarksTheTilesThatDifferWithinTheRectangle) {
    const host::Canvas before = patterned(50, 35);
    struct Case {
        int x, y;         // the pixel changed
        bool inside;      // within the rectangle (10, 10) 30 x 20
        int column, row;  // its tile
    };
    for (const Case& c : {Case{.x = 12, .y = 10, .inside = true, .column = 0, .row = 0},
                          Case{.x = 39, .y = 29, .inside = true, .column = 2, .row = 1},
                          Case{.x = 16, .y = 33, .inside = false, .column = 1, .row = 2},
                          Case{.x = 49, .y = 5, .inside = false, .column = 3, .row = 0}}) {
        host::Canvas after = before;
        after.at(c.x, c.y) ^= 0x00000100;  // one bit of green
        TileSet changed(50, 35);
        live::mark_differing(before, after, 10, 10, 30, 20, changed);
        EXPECT_EQ(changed.count(), c.inside ? 1u : 0u) << "pixel " << c.x << "," << c.y;
        EXPECT_EQ(changed.marked(c.column, c.row), c.inside) << "pixel " << c.x << "," << c.y;
    }
    TileSet unchanged(50, 35);
    live::mark_differing(before, before, 0, 0, 50, 35, unchanged);
    EXPECT_TRUE(unchanged.empty());
}

// A frame message read back and painted over the previous frame gives the
// new frame, raw or compressed.
TEST(FrameMessage, ReadBackAndPaintedGivesTheNewFrame) {
    const host::Canvas before(61, 45, host::make_pixel(1, 2, 3));
    host::Canvas after = before;
    host::Canvas noisy = patterned(61, 45);
    for (int y = 20; y < 45; ++y) {
        for (int x = 30; x < 61; ++x) after.at(x, y) = noisy.at(x, y);
    }
    TileSet changed(61, 45);
    changed.mark_pixels(30, 20, 31, 25);
    const std::vector<std::uint8_t> message = live::encode_frame(after, 9, changed.rectangles());
    const auto decoded = live::decode_frame(message);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->frame_number, 9u);
    EXPECT_EQ(decoded->width, 61);
    EXPECT_EQ(decoded->height, 45);
    host::Canvas painted = before;
    live::apply_frame(*decoded, painted);
    EXPECT_EQ(painted.pixels, after.pixels);

    // A flat colour over many pixels compresses; a tiny change does not try.
    TileSet all(61, 45);
    all.mark_all();
    const auto flat = live::decode_frame(live::encode_frame(before, 1, all.rectangles()));
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->encoding, live::PixelEncoding::zlib);
    TileSet one(61, 45);
    one.mark(0, 0);
    const auto small = live::encode_frame(after, 2, {TileRect{0, 0, 2, 2}});
    EXPECT_EQ(small[1], static_cast<std::uint8_t>(live::PixelEncoding::raw));
    EXPECT_EQ(small.size(), live::kFrameHeaderBytes + live::kRectangleBytes + 2 * 2 * 3);
}

TEST(FrameMessage, DamagedMessagesAreNotRead) {
    TileSet all(20, 20);
    all.mark_all();
    const std::vector<std::uint8_t> good =
        live::encode_frame(patterned(20, 20), 3, all.rectangles());
    std::vector<std::vector<std::uint8_t>> bad = {
        {}, {1, 0, 0}, std::vector<std::uint8_t>(good.begin(), good.end() - 1)};
    std::vector<std::uint8_t> wrong_kind = good;
    wrong_kind[0] = 7;
    bad.push_back(wrong_kind);
    std::vector<std::uint8_t> too_many = good;
    too_many[12] = 0xFF;
    bad.push_back(too_many);
    for (std::size_t i = 0; i < bad.size(); ++i) {
        EXPECT_FALSE(live::decode_frame(bad[i])) << "case " << i;
    }
}

}  // namespace
