// The suction gauge: face, luminous dial, one needle on token 353 held
// within 0 to 4.2 and otherwise shown unchanged, a tooltip.
#include <cmath>
#include <limits>

#include "host/variables/variable_store.h"
#include "tests/conformance/one_needle_gauge.h"

namespace {

// Opens the suction gauge for a test and checks it on two levels. The records, mouse list and
// bitmaps are compared with fixed expectations, while the reading is tried first by calling the
// needle's callback directly and then by setting token 353 and updating the gauge. gauge_ and
// needle_ come from the shared one-needle fixture.
class Suction : public one_needle::OneNeedleGauge {
  protected:
    void SetUp() override { open("suction"); }
};

TEST_F(Suction, TreeAndRecords) {
    // The row points lie round the position {103, 104} with y growing downward, so 0.0 at {71,
    // 165} is below left and 10.0 at {137, 64} is above right.
    expect_tree({.bitmap_id = 3000,
                 .position = {103, 104},
                 .pivot = {40, 10},
                 .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY,
                 .children = 0,
                 .token = 353,
                 .callback = true,
                 .needle_tip = {112, 10},
                 .max_degrees_per_second = 6,
                 .rows = {{{71, 165}, 0.0}, {{34, 105}, 2.0}, {{63, 48}, 4.0}, {{137, 64}, 10.0}}},
                "needle_suction");
}

// NaN fails both comparisons and so comes back as it went in. nextafter gives the neighbouring
// double, which puts the limit to the test one step to either side of 4.2.
TEST_F(Suction, CallbackClampsUpperFirstThenLowerElseUnchanged) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const conformance::Reading readings[] = {
        {.variable = 4.2, .shown = 4.2},  // through the third step: the value itself
        {.variable = std::nextafter(4.2, kInfinity), .shown = 4.2},
        {.variable = 5.0, .shown = 4.2},
        {.variable = 10.0, .shown = 4.2},  // never the last row's value
        {.variable = 100.0, .shown = 4.2},
        {.variable = kInfinity, .shown = 4.2},
        {.variable = 3.5, .shown = 3.5},
        {.variable = std::nextafter(4.2, 0.0), .shown = std::nextafter(4.2, 0.0)},
        {.variable = 0.0, .shown = 0.0},
        {.variable = -0.0, .shown = -0.0},  // not below zero: unchanged
        {.variable = -0.1, .shown = 0.0},
        {.variable = -kInfinity, .shown = 0.0},
        {.variable = kNaN, .shown = kNaN},
    };
    const auto calls = conformance::calls_of([&] {
        for (const conformance::Reading& reading : readings) {
            conformance::expect_reading(needle_->callback, reading);
        }
    });
    EXPECT_TRUE(calls.empty()) << "the callback calls no service";
}

TEST_F(Suction, NeedleFollowsToken353AndStopsShortOfTheLastRow) {
    gauge_->start();
    host::variables().set(353, 3.5);
    gauge_->update();
    EXPECT_EQ(gauge_->shown_value(&needle_->header), 3.5);

    host::variables().set(353, 10.0);
    gauge_->update();
    // The records hold the needle to 6 degrees per second, so it has to settle before its angle
    // means anything.
    gauge_->settle();
    EXPECT_EQ(gauge_->shown_value(&needle_->header), 4.2);
    const std::optional<double> angle = gauge_->needle_angle(&needle_->header);
    ASSERT_TRUE(angle.has_value());
    // Row 4 points up and to the right; the needle stays up and to the left.
    EXPECT_LT(std::cos(*angle), 0.0);
    // A negative sine is up. The rows for 4.0 and 10.0 both lie above the hub, at 48 and 64
    // against 104, so it is the cosine that tells them apart.
    EXPECT_LT(std::sin(*angle), 0.0);
}

TEST_F(Suction, TooltipOnly) {
    gauge_->install();
    ASSERT_TRUE(gauge_->mouse_registered());
    conformance::expect_tooltip_only(gauge_->mouse_list(), 0xA036);
}

TEST_F(Suction, Bitmaps) {
    gauge_->install();
    const ModuleHandle resources = gauge_->module().resources();
    conformance::expect_bitmaps(resources, {{.id = 1000, .width = 208, .height = 208},
                                            {.id = 2000, .width = 208, .height = 208},
                                            {.id = 3000, .width = 120, .height = 21}});
    // Pure black is left undrawn, so black corners keep the pictures' rectangles from showing.
    for (const std::uint32_t id : {1000u, 2000u, 3000u}) {
        conformance::expect_black_corners(resources, id);
    }
    EXPECT_EQ(gauge_->face_size().width, 208);
    EXPECT_EQ(gauge_->face_size().height, 208);
}

}  // namespace
