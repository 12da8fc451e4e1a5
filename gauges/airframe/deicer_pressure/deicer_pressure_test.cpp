// The de-icer pressure gauge: face, luminous dial, one needle on token 152.
#include <limits>

#include "host/variables/variable_store.h"
#include "tests/conformance/one_needle_gauge.h"

namespace {

class DeicerPressure : public one_needle::OneNeedleGauge {
  protected:
    // Runs before every test, so each one starts from a newly opened gauge and a value set in one
    // does not rely on another's steps.
    void SetUp() override { open("deicer_pressure"); }
};

// The expected numbers are written out here and not taken from the gauge's source, so an
// accidental change to a record there fails this test. The rows are pairs of face point and value.
TEST_F(DeicerPressure, TreeAndRecords) {
    expect_tree({.bitmap_id = 3000,
                 .position = {104, 103},
                 .pivot = {40, 10},
                 .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY,
                 .children = 0,
                 .token = 152,
                 .callback = true,
                 .needle_tip = {112, 10},
                 .max_degrees_per_second = 6,
                 .rows = {{{33, 103}, 0.0},
                          {{60, 47}, 6.0},
                          {{81, 36}, 8.0},
                          {{105, 32}, 10.0},
                          {{175, 101}, 20.0}}},
                "needle_deicer");
    EXPECT_EQ(gauge_->mouse_list(), nullptr);
}

// Covers both clamps and the division between them. Multiples of 3277 must come out as whole dial
// values, 3277 * 6 as 6, and half the divisor, 1638.5, as 0.5. The odd values pin down details a
// rewrite could change: dividing versus multiplying by a reciprocal, the sign of zero, and NaN,
// for which every ordered comparison is false.
TEST_F(DeicerPressure, CallbackClampsUpperFirstThenLowerThenDivides) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const conformance::Reading readings[] = {
        {.variable = 65540.0, .shown = 20.0},  // the upper bound falls through and divides exactly
        {.variable = 65540.000000000007, .shown = 20.0},  // the next double above is clamped
        {.variable = 1e300, .shown = 20.0},
        {.variable = kInfinity, .shown = 20.0},
        {.variable = 3277.0 * 6, .shown = 6.0},
        {.variable = 3277.0 * 8, .shown = 8.0},
        {.variable = 3277.0 * 10, .shown = 10.0},  // straight up
        {.variable = 1638.5, .shown = 0.5},
        // 411 / 3277 rounded once; 411 times the reciprocal of 3277 is one
        // unit in the last place less (0x1.00dbfc900dbfcp-3).
        {.variable = 411.0, .shown = 0x1.00dbfc900dbfdp-3},
        {.variable = 0.0, .shown = 0.0},
        {.variable = -0.0, .shown = -0.0},  // not below zero: divided, keeps its sign
        {.variable = -1e-300, .shown = 0.0},
        {.variable = -1.0, .shown = 0.0},
        {.variable = -kInfinity, .shown = 0.0},
        {.variable = kNaN, .shown = kNaN},  // neither bound holds: divided
    };
    for (const conformance::Reading& reading : readings) {
        conformance::expect_reading(needle_->callback, reading);
    }
}

// The variable is set after start, so the needle can show it only through the update that follows.
// 32770 / 3277 is exactly 10, which allows an exact comparison.
TEST_F(DeicerPressure, NeedleFollowsToken152) {
    gauge_->start();
    host::variables().set(152, 3277.0 * 10);
    gauge_->update();
    EXPECT_EQ(gauge_->shown_value(&needle_->header), 10.0);
    EXPECT_EQ(gauge_->shown_value(&overlay_->header), 0.0) << "the overlay never changes";
    EXPECT_EQ(gauge_->icon_frame(&overlay_->header), 0);
}

// The face is 46 rows taller than the overlay, the room for the name plate below the dial. The
// gauge's reported face size has to equal that of bitmap 1000.
TEST_F(DeicerPressure, Bitmaps) {
    gauge_->install();
    conformance::expect_bitmaps(gauge_->module().resources(),
                                {{.id = 1000, .width = 208, .height = 254},
                                 {.id = 2000, .width = 208, .height = 208},
                                 {.id = 3000, .width = 120, .height = 21}});
    conformance::expect_black_corners(gauge_->module().resources(), 1000);
    conformance::expect_black_corners(gauge_->module().resources(), 2000);
    conformance::expect_black_corners(gauge_->module().resources(), 3000);
    EXPECT_EQ(gauge_->face_size().width, 208);
    EXPECT_EQ(gauge_->face_size().height, 254);
}

}  // namespace
