// Drawing the passive kinds and the sprite with small test modules whose
// pictures show a fault: icon frames and their limits, transparency, draw
// order, night dimming, drawing at another scale, a needle without a value
// callback, and the turning card seen through its window disc.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <numbers>

#include "host/drawing/element_drawing.h"
#include "host/gauge/gauge.h"
#include "tests/host/host_test_support.h"

namespace {

using host_test::Colour;
using host_test::colour_at;
using host_test::HostTest;
using host_test::opaque;
using host_test::test_module;

// The pictures of fixture_elements (tests/host/fixtures/make_fixtures.py).
constexpr Colour kFace = opaque(200, 60, 40);
constexpr Colour kFrames[] = {opaque(240, 20, 20), opaque(20, 240, 20), opaque(20, 20, 240),
                              opaque(240, 240, 20)};
constexpr Colour kOverlay = opaque(0, 200, 255);
constexpr Colour kNeedle = opaque(250, 250, 250);
constexpr Colour kNothing = {0, 0, 0, 0};
enum Bitmap : std::uint32_t { kIcon = 2000, kNeedleBitmap = 4000 };
enum Token : std::uint32_t { kIconToken = 9001, kNeedleToken = 9002 };
constexpr int kIconX = 2, kIconY = 28;  // the icon's top-left corner on the face

class Elements : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        gauge = host::Gauge::open(test_module("fixture_elements"));
        gauge->start();
    }
    host::Canvas drawn(host::Lighting lighting = host::Lighting::day, double scale = 1.0) {
        const host::Size face = gauge->face_size();
        host::Canvas canvas(static_cast<int>(face.width * scale),
                            static_cast<int>(face.height * scale));
        gauge->draw(canvas, host::Placement{.scale_x = scale, .scale_y = scale}, lighting);
        return canvas;
    }
    std::unique_ptr<host::Gauge> gauge;
};

TEST_F(Elements, TheFaceRecordGivesTheFaceSizeUntilKill) {
    auto* face = reinterpret_cast<ELEMENT_STATIC_IMAGE*>(gauge->face());
    ASSERT_NE(face->image, nullptr);
    const auto* words = static_cast<const std::int32_t*>(face->image);
    EXPECT_EQ(words[1], 48);
    EXPECT_EQ(words[2], 40);
    EXPECT_EQ(gauge->face_size(), (host::Size{.width = 48, .height = 40}));
    gauge->kill();
    EXPECT_EQ(face->image, nullptr);
}

struct FrameCase {
    double value;
    int frame;
    friend std::ostream& operator<<(std::ostream& out, const FrameCase& c) {
        return out << "value " << c.value << " shows frame " << c.frame;
    }
};

class IconFrames : public Elements, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(IconFrames, FollowTheValueHeldWithinTheFrames) {
    const FrameCase& c = GetParam();
    ELEMENT_HEADER* icon = host_test::element_with_bitmap(*gauge, kIcon);
    host::variables().set(kIconToken, c.value);
    gauge->update();
    EXPECT_EQ(gauge->icon_frame(icon), c.frame) << "value " << c.value;
    EXPECT_EQ(colour_at(drawn(), kIconX + 4, kIconY + 3), kFrames[c.frame]) << "value " << c.value;
}

INSTANTIATE_TEST_SUITE_P(Values, IconFrames,
                         ::testing::Values(FrameCase{0.0, 0}, FrameCase{1.0, 1}, FrameCase{2.0, 2},
                                           FrameCase{3.0, 3}, FrameCase{1.99, 1},
                                           FrameCase{-1.0, 0}, FrameCase{3.5, 3},
                                           FrameCase{7.0, 3}));

TEST_F(Elements, AnIconKeepsItsFrameForNotANumber) {
    ELEMENT_HEADER* icon = host_test::element_with_bitmap(*gauge, kIcon);
    host::variables().set(kIconToken, 2.0);
    gauge->update();
    host::variables().set(kIconToken, std::nan(""));
    gauge->update();
    EXPECT_EQ(gauge->icon_frame(icon), 2);
}

TEST_F(Elements, PureBlackIsLeftUndrawn) {
    const host::Canvas canvas = drawn();
    EXPECT_EQ(colour_at(canvas, 3, 2), kNothing) << "the face's black corner";
    EXPECT_EQ(colour_at(canvas, 8, 6), kFace);
    EXPECT_EQ(colour_at(canvas, kIconX + 9, kIconY), kFace) << "the icon's black corner pixel";
    EXPECT_EQ(colour_at(canvas, 30, 4), kFace) << "the overlay's black first column";
    EXPECT_EQ(colour_at(canvas, 31, 4), kOverlay) << "the 24-bit overlay";
}

TEST_F(Elements, ByNightOnlyLuminousElementsKeepTheirLight) {
    const auto dim = [](std::uint32_t c) { return c * host::kNightBrightness / 256; };
    const host::Canvas canvas = drawn(host::Lighting::night);
    EXPECT_EQ(colour_at(canvas, 8, 6), opaque(dim(kFace.r), dim(kFace.g), dim(kFace.b)));
    EXPECT_EQ(colour_at(canvas, 31, 4), kOverlay);
    EXPECT_EQ(colour_at(drawn(host::Lighting::day), 8, 6), kFace);
}

TEST_F(Elements, AtAnotherScaleEveryPartKeepsItsPlace) {
    const host::Canvas canvas = drawn(host::Lighting::day, 2.5);
    ASSERT_EQ(canvas.width, 120);
    EXPECT_EQ(colour_at(canvas, 17, 12), kNothing) << "inside the black corner, 20 x 15 now";
    EXPECT_EQ(colour_at(canvas, 22, 17), kFace);
    EXPECT_EQ(colour_at(canvas, 80, 10), kOverlay) << "overlay at 75 to 105 across";
    EXPECT_EQ(colour_at(canvas, 15, 80), kFrames[0]) << "icon at 5 to 30 across, 70 to 90 down";

    // At half size from the reduced copies, 24 x 20.
    const host::Canvas half = drawn(host::Lighting::day, 0.5);
    EXPECT_EQ(colour_at(half, 3, 1), kNothing) << "the black corner's last column, 4 x 3 now";
    EXPECT_EQ(colour_at(half, 4, 1), kFace) << "the first column after the corner";
    EXPECT_EQ(colour_at(half, 17, 2), kOverlay) << "overlay at 15 to 21 across";
    // The overlay's first pixel pair is half black: half transparent over the face.
    const Colour edge = colour_at(half, 15, 2);
    EXPECT_NE(edge, kOverlay);
    EXPECT_NE(edge, kFace);
    EXPECT_EQ(colour_at(half, 3, 16), kFrames[0]) << "icon at 1 to 6 across, 14 to 18 down";
}

TEST_F(Elements, ANeedleWithoutCallbackShowsItsVariable) {
    ELEMENT_HEADER* needle = host_test::element_with_bitmap(*gauge, kNeedleBitmap);
    host::variables().set(kNeedleToken, 90.0);
    gauge->update();
    EXPECT_EQ(gauge->shown_value(needle), 90.0);
    const host::Canvas canvas = drawn();
    // The needle turns about (24, 20); at 90 it points straight down.
    EXPECT_EQ(colour_at(canvas, 24, 32), kNeedle);
    EXPECT_EQ(colour_at(canvas, 36, 20), kFace);
}

TEST_F(Elements, LaterElementsOfAListLieOverEarlierOnes) {
    // Turned down-left through the centre of pixel (10, 28), the needle lies
    // over the icon, which its list names first. Between the rows for 90
    // (down) and 180 (left) the value is the angle in degrees.
    const double towards_pixel = std::atan2(28.5 - 20.5, 10.5 - 24.5) * 180.0 / std::numbers::pi;
    host::variables().set(kNeedleToken, towards_pixel);
    gauge->update();
    EXPECT_EQ(colour_at(drawn(), 10, 28), kNeedle);
}

TEST_F(Elements, TheDeeperNeedleOfAChainLiesOnTop) {
    auto needles = host::Gauge::open(test_module("fixture_needles"));
    // All three pointing right: descending at 100, the non-monotonic at 90,
    // the limited one at 250 / 3, two thirds of the way from 50 (up) to 100.
    host::variables().set(9101, 100.0);
    host::variables().set(9102, 90.0);
    host::variables().set(9103, 250.0 / 3.0);
    needles->start();
    host::Canvas canvas(101, 101);
    needles->draw(canvas);
    EXPECT_EQ(colour_at(canvas, 80, 50), opaque(0, 220, 250)) << "the last of the chain";
    host::variables().set(9103, 0.0);
    needles->settle();
    needles->draw(canvas);
    EXPECT_EQ(colour_at(canvas, 80, 50), opaque(250, 200, 0)) << "the middle of the chain";
}

// fixture_sprite: a 48 x 48 card drawn at 32 x 32 about (30.5, 30.5), seen
// through a disc 31 pixels across whose square starts at (15, 15); red
// marks the card's north, blue its east.
constexpr Colour kNorth = opaque(230, 0, 0);
constexpr Colour kEast = opaque(0, 0, 230);
constexpr Colour kSpriteFace = opaque(90, 90, 90);
constexpr std::uint32_t kRotationToken = 9201;

class Sprite : public HostTest {
  protected:
    host::Canvas drawn_at(double rotation, host::Lighting lighting = host::Lighting::day) {
        host::variables().set(kRotationToken, rotation);
        auto gauge = host::Gauge::open(test_module("fixture_sprite"));
        gauge->start();
        host::Canvas canvas(61, 61);
        gauge->draw(canvas, {}, lighting);
        return canvas;
    }
};

TEST_F(Sprite, TurnsAnticlockwiseByItsRotationInRadians) {
    const host::Canvas still = drawn_at(0.0);
    EXPECT_EQ(colour_at(still, 30, 18), kNorth) << "north at the top";
    EXPECT_EQ(colour_at(still, 42, 30), kEast) << "east at the right";

    // A quarter turn brings east to the top and north to the left.
    const host::Canvas turned = drawn_at(std::numbers::pi / 2.0);
    EXPECT_EQ(colour_at(turned, 30, 18), kEast);
    EXPECT_EQ(colour_at(turned, 18, 30), kNorth);
}

TEST_F(Sprite, IsSeenOnlyThroughItsWindowDisc) {
    const host::Canvas canvas = drawn_at(0.0);
    // Inside the card's square but outside the disc: the face.
    EXPECT_EQ(colour_at(canvas, 17, 17), kSpriteFace);
    EXPECT_EQ(colour_at(canvas, 43, 43), kSpriteFace);
    // Inside the disc the card shows (white between its marks).
    EXPECT_EQ(colour_at(canvas, 22, 22), opaque(255, 255, 255));
}

TEST_F(Sprite, StaysLitByNight) {
    const host::Canvas canvas = drawn_at(0.0, host::Lighting::night);
    EXPECT_EQ(colour_at(canvas, 30, 18), kNorth);
    EXPECT_NE(colour_at(canvas, 5, 5), kSpriteFace) << "the face is dimmed";
}

}  // namespace
