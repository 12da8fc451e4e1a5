// The checks of the indices into the host's pixel buffers: where they are
// made (debug builds, the sanitize build), an index outside its range stops
// the program with a line naming the index and the range, and every index
// inside passes; where they are not (the release builds), nothing is
// checked and the tests are skipped.
#include <gtest/gtest.h>

#include <functional>

#include "host/bitmaps/canvas.h"
#include "host/bitmaps/index_checks.h"
#include "host/bitmaps/surface.h"
#include "host/bitmaps/texture.h"

namespace {

constexpr int kWidth = 4;
constexpr int kHeight = 3;
// Where the surface's pixels lie on the canvas: columns [10, 14), rows [20, 23).
constexpr int kSurfaceLeft = 10;
constexpr int kSurfaceTop = 20;

class IndexChecks : public testing::Test {
  protected:
    void SetUp() override {
        if (!host::kIndexChecks) GTEST_SKIP() << "this build makes no index checks";
    }

    const host::Canvas canvas{kWidth, kHeight};
    host::Canvas held{kWidth, kHeight};
    const host::Surface surface = host::surface_of(held, kSurfaceLeft, kSurfaceTop);
    const host::Texture texture = host::transparent_texture(kWidth, kHeight);
};

struct Access {
    const char* what;
    std::function<void()> access;
    const char* message;  // what the program says as it stops
};

TEST_F(IndexChecks, StopTheProgramAtAnIndexOutsideItsRange) {
    const Access outside[] = {
        {.what = "a canvas column one past the last",
         .access = [&] { (void)canvas.at(kWidth, 0); },
         .message = "Canvas::at: x 4 outside \\[0, 4\\)"},
        {.what = "a canvas row above the first",
         .access = [&] { (void)canvas.at(0, -1); },
         .message = "Canvas::at: y -1 outside \\[0, 3\\)"},
        {.what = "a row one past the last of a canvas written to",
         .access = [&] { held.at(0, kHeight) = 0; },
         .message = "Canvas::at: y 3 outside \\[0, 3\\)"},
        {.what = "the canvas column left of a surface",
         .access = [&] { (void)surface.at(kSurfaceLeft - 1, kSurfaceTop); },
         .message = "Surface::at: x 9 outside \\[10, 14\\)"},
        {.what = "a surface read in its own coordinates, not the canvas's",
         .access = [&] { (void)surface.at(0, 0); },
         .message = "Surface::at: x 0 outside \\[10, 14\\)"},
        {.what = "the canvas row below a surface",
         .access = [&] { (void)surface.at(kSurfaceLeft, kSurfaceTop + kHeight); },
         .message = "Surface::at: y 23 outside \\[20, 23\\)"},
        {.what = "a texture's bottom border row",
         .access = [&] { (void)texture.row(kHeight); },
         .message = "Texture::row: y 3 outside \\[0, 3\\)"},
        {.what = "a texture's top border row",
         .access = [&] { (void)texture.row(-1); },
         .message = "Texture::row: y -1 outside \\[0, 3\\)"},
    };
    for (const Access& a : outside) {
        SCOPED_TRACE(a.what);
        EXPECT_DEATH(a.access(), a.message);
    }
}

TEST_F(IndexChecks, LetEveryIndexInsideItsRangeThrough) {
    for (int y = 0; y < kHeight; ++y) {
        EXPECT_EQ(texture.row(y), &texture.padded[(y + 1) * texture.stride() + 1]);
        for (int x = 0; x < kWidth; ++x) {
            EXPECT_EQ(canvas.at(x, y), host::kTransparent);
            EXPECT_EQ(surface.at(kSurfaceLeft + x, kSurfaceTop + y), &held.at(x, y));
        }
    }
}

}  // namespace
