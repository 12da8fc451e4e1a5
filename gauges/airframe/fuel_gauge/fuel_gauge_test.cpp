// The fuel gauge: face, six-frame tank selector, luminous dial and needle;
// the needle's quantity from the selected position's pair of variables;
// clicks beside the labels turning the selector; the selector kept across
// a kill and a new install; its bitmaps and click sound.
#include <algorithm>
#include <cmath>
#include <limits>

#include "host/bitmaps/resource_bitmaps.h"
#include "host/gauge/service_log.h"
#include "host/variables/variable_store.h"
#include "platform/win32.h"
#include "tests/conformance/conformance.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDivisor = 8388600.0;
constexpr double kHalvingDivisor = 16777200.0;

// The click area of each selector position, and the pair it reads.
struct Position {
    int index;
    MOUSERECT area;  // type, box, cursor, help id, flags as the list holds them
    std::uint32_t first_token;
    std::uint32_t second_token;
    double divisor;
};

constexpr MOUSERECT click_area(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    return {.type = MOUSE_RECT_CHILD,
            .x = x,
            .y = y,
            .width = w,
            .height = h,
            .cursor = CURSOR_HAND,
            .help_id = 0,
            .mouse_flags = MOUSE_LEFTSINGLE};
}

const Position kPositions[] = {
    {.index = 0,
     .area = click_area(73, 323, 71, 64),
     .first_token = 291,
     .second_token = 292,
     .divisor = kDivisor},
    {.index = 1,
     .area = click_area(14, 242, 81, 81),
     .first_token = 297,
     .second_token = 298,
     .divisor = kDivisor},
    {.index = 2,
     .area = click_area(73, 178, 71, 64),
     .first_token = 293,
     .second_token = 294,
     .divisor = kDivisor},
    {.index = 3,
     .area = click_area(144, 178, 71, 64),
     .first_token = 299,
     .second_token = 300,
     .divisor = kDivisor},
    {.index = 4,
     .area = click_area(194, 242, 81, 81),
     .first_token = 289,
     .second_token = 290,
     .divisor = kHalvingDivisor},
    {.index = 5,
     .area = click_area(144, 323, 71, 64),
     .first_token = 289,
     .second_token = 290,
     .divisor = kHalvingDivisor},
};

class FuelGauge : public testing::Test {
  protected:
    void SetUp() override {
        gauge_ = conformance::open_gauge("fuel_gauge");
        ASSERT_NE(gauge_, nullptr);
        face_ = *gauge_->header().element_list;
        const auto face_children = conformance::children(*face_);
        ASSERT_EQ(face_children.size(), 1u);
        selector_ = reinterpret_cast<ELEMENT_ICON*>(face_children[0]);
        const auto selector_children = conformance::children(selector_->header);
        ASSERT_EQ(selector_children.size(), 2u);
        overlay_ = reinterpret_cast<ELEMENT_ICON*>(selector_children[0]);
        needle_ = reinterpret_cast<ELEMENT_NEEDLE*>(selector_children[1]);
    }
    void TearDown() override { host::variables().reset(); }

    // Clicks the middle of a position's area; the callback's result.
    std::int32_t click(const Position& position) {
        const MOUSERECT& box = position.area;
        const std::optional<std::int32_t> result =
            gauge_->click(box.x + box.width / 2, box.y + box.height / 2);
        EXPECT_TRUE(result.has_value()) << "no click area at label " << position.index + 1;
        return result.value_or(-1);
    }

    // The needle's value after an update with a pair's variables set.
    double reading(const Position& position, double first, double second) {
        host::variables().set(position.first_token, first);
        host::variables().set(position.second_token, second);
        gauge_->update();
        return gauge_->shown_value(&needle_->header);
    }

    std::unique_ptr<host::Gauge> gauge_;
    ELEMENT_HEADER* face_ = nullptr;
    ELEMENT_ICON* selector_ = nullptr;
    ELEMENT_ICON* overlay_ = nullptr;
    ELEMENT_NEEDLE* needle_ = nullptr;
};

TEST_F(FuelGauge, TreeAndRecords) {
    const GAUGEHDR& gauge = gauge_->header();
    EXPECT_STREQ(gauge.gauge_name, "Fuel_Gauge");
    conformance::expect_face(*face_, 1000, 1, gauge);
    conformance::expect_frame_icon(
        *selector_, {.bitmap_id = 4000, .position = {69, 213}, .children = 2, .frame_count = 6},
        gauge, "tank_selector");
    conformance::expect_dial_overlay(*overlay_, 3000, 0, gauge);
    // The needle comes second in the selector's list, over the overlay.
    conformance::expect_needle(
        *needle_,
        {.bitmap_id = 2000,
         .position = {143, 287},
         .pivot = {0, 5},
         .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY,
         .children = 0,
         .token = 1,
         .callback = true,
         .needle_tip = {164, 5},
         .max_degrees_per_second = 0,
         .rows = {{{58, 165}, 0.0},
                  {{90, 148}, 50.0},
                  {{113, 141}, 100.0},
                  {{142, 138}, 150.0},
                  {{171, 141}, 200.0},
                  {{195, 147}, 250.0},
                  {{224, 162}, 330.0}}},
        gauge, "needle_fuel");
}

TEST_F(FuelGauge, MouseListHasTheTooltipAndSixClickAreas) {
    gauge_->install();  // the host holds the list from mouse_list_install
    const MOUSERECT* list = gauge_->mouse_list();
    ASSERT_NE(list, nullptr);
    conformance::expect_mouse_rect(
        list[0], {.type = MOUSE_RECT_PARENT, .cursor = CURSOR_NONE, .help_id = 0xA604}, false, 1);
    for (const Position& position : kPositions) {
        conformance::expect_mouse_rect(list[1 + position.index], position.area, true,
                                       2 + position.index);
    }
    conformance::expect_mouse_rect(list[7], {.type = MOUSE_RECT_END_PARENT, .cursor = CURSOR_NONE},
                                   false, 8);
    conformance::expect_mouse_rect(list[8], {.type = MOUSE_RECT_EOL, .cursor = CURSOR_NONE}, false,
                                   9);
}

TEST_F(FuelGauge, AfterLoadingTheSelectorShowsLabel1AndReadsTokens291And292) {
    gauge_->start();
    EXPECT_EQ(gauge_->icon_frame(&selector_->header), 0);
    EXPECT_EQ(reading(kPositions[0], kDivisor, 77.0), 77.0);
    host::variables().set(293, kDivisor);
    host::variables().set(294, 200.0);
    gauge_->update();
    EXPECT_EQ(gauge_->shown_value(&needle_->header), 77.0) << "another pair does not move it";
}

// Each click turns the selector to its position, returns 1 and switches
// the needle to that position's pair and divisor at the next update.
TEST_F(FuelGauge, ClicksTurnTheSelectorAndTheNeedleReadsThePair) {
    gauge_->start();
    for (const Position& position : kPositions) {
        SCOPED_TRACE("label " + std::to_string(position.index + 1));
        EXPECT_EQ(click(position), 1);
        gauge_->update();
        EXPECT_EQ(gauge_->icon_frame(&selector_->header), position.index);
        EXPECT_EQ(gauge_->shown_value(&selector_->header), double(position.index));
        // A quotient of exactly 100.5 shows 100: truncated, never rounded.
        EXPECT_EQ(reading(position, position.divisor, 100.5), 100.0);
        // The product is second times first, over the position's divisor.
        EXPECT_EQ(reading(position, 3.0, position.divisor * 41.0), 123.0);
    }
}

TEST_F(FuelGauge, ValueCallbackLooksUpOnlyThePairOfThePosition) {
    gauge_->start();
    for (const Position& position : kPositions) {
        SCOPED_TRACE("label " + std::to_string(position.index + 1));
        click(position);
        host::service_log().clear();
        needle_->callback(&needle_->source_var);
        const auto& calls = host::service_log().calls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].service, host::Service::lookup_var);
        EXPECT_EQ(static_cast<const MODULE_VAR*>(calls[0].subject)->token, position.first_token);
        EXPECT_EQ(calls[1].service, host::Service::lookup_var);
        EXPECT_EQ(static_cast<const MODULE_VAR*>(calls[1].subject)->token, position.second_token);
    }
}

struct Quantity {
    const char* what;
    double first;
    double second;
    double shown;
};

// Label 1's pair over 8388600. The quotients are exact in binary but one, so
// the expected whole gallons are the quotient's integer part held to 0 to
// 330; that one tells the product taken first from a division taken first.
const Quantity kQuantities[] = {
    {.what = "330.75 is truncated to 330", .first = kDivisor, .second = 330.75, .shown = 330.0},
    {.what = "12 and 127/128 is truncated to 12",
     .first = kDivisor,
     .second = 12.9921875,
     .shown = 12.0},
    {.what = "330 exactly", .first = kDivisor, .second = 330.0, .shown = 330.0},
    {.what = "just over 331 is held at 330", .first = kDivisor, .second = 331.5, .shown = 330.0},
    {.what = "zero", .first = kDivisor, .second = 0.0, .shown = 0.0},
    {.what = "a negative product gives 0", .first = kDivisor, .second = -12.5, .shown = 0.0},
    {.what = "a fraction below zero gives 0", .first = kDivisor, .second = -0.5, .shown = 0.0},
    {.what = "negative zero gives 0", .first = -0.0, .second = 5.0, .shown = 0.0},
    // Beyond the range of a 32-bit integer: a full tank reads full.
    {.what = "2^31 gallons is held at 330",
     .first = kDivisor,
     .second = 2147483648.0,
     .shown = 330.0},
    {.what = "a huge product is held at 330", .first = 1e300, .second = 1e10, .shown = 330.0},
    {.what = "an infinite product is held at 330",
     .first = kInfinity,
     .second = 1.0,
     .shown = 330.0},
    {.what = "a huge negative product gives 0", .first = -1e300, .second = 1e10, .shown = 0.0},
    {.what = "not a number gives 0", .first = kNaN, .second = 1.0, .shown = 0.0},
    // 11 x 11439000 = 125829000, over 8388600 exactly 15; 11439000 / 8388600
    // first, then times 11, gives 14.999999999999998, which truncates to 14.
    {.what = "the product is taken before the division",
     .first = 11.0,
     .second = 11439000.0,
     .shown = 15.0},
};

TEST_F(FuelGauge, QuantityIsTruncatedAndHeldWithin0To330) {
    gauge_->start();
    for (const Quantity& quantity : kQuantities) {
        const double shown = reading(kPositions[0], quantity.first, quantity.second);
        EXPECT_TRUE(conformance::same_reading(shown, quantity.shown))
            << quantity.what << ": showed " << shown << ", not " << quantity.shown;
    }
}

// Labels 5 and 6 read one pair over twice the divisor: the same value, half
// of what label 1's divisor would give.
TEST_F(FuelGauge, Labels5And6ShowTheSameHalvedQuantity) {
    gauge_->start();
    host::variables().set(289, kDivisor);
    host::variables().set(290, 250.0);
    click(kPositions[4]);
    gauge_->update();
    const double label5 = gauge_->shown_value(&needle_->header);
    click(kPositions[5]);
    gauge_->update();
    const double label6 = gauge_->shown_value(&needle_->header);
    EXPECT_EQ(label5, 125.0);
    EXPECT_EQ(label6, label5);
}

TEST_F(FuelGauge, SelectorCallbackIgnoresItsVariable) {
    gauge_->start();
    click(kPositions[3]);
    for (const double value : {-1.0, 0.0, 5.0, 1e9}) {
        EXPECT_EQ(conformance::call_value_callback(selector_->callback, value), 3.0);
    }
}

// A click anywhere in an area, with any flags, has the same effect, and a
// click on the position already selected changes nothing; a mouse callback
// calls no panel service.
TEST_F(FuelGauge, ClickPointAndRepeatsChangeNothingElse) {
    gauge_->start();
    const MOUSERECT& box = kPositions[1].area;
    host::service_log().clear();
    EXPECT_EQ(gauge_->click(box.x, box.y), 1);
    EXPECT_EQ(gauge_->click(box.x + box.width - 1, box.y + box.height - 1), 1);
    PIXPOINT point = {-5, 9999};
    EXPECT_EQ(gauge_->mouse_list()[2].callback(&point, 0), 1);
    EXPECT_TRUE(host::service_log().calls().empty());
    gauge_->update();
    EXPECT_EQ(gauge_->icon_frame(&selector_->header), 1);
}

TEST_F(FuelGauge, SelectorKeepsItsPositionAcrossKillAndInstall) {
    gauge_->start();
    click(kPositions[3]);
    gauge_->kill();
    gauge_->install();
    gauge_->initialize();
    gauge_->update();
    EXPECT_EQ(gauge_->icon_frame(&selector_->header), 3);
    EXPECT_EQ(reading(kPositions[3], kDivisor, 42.0), 42.0);
}

TEST_F(FuelGauge, BitmapsAndClickSound) {
    gauge_->install();
    const ModuleHandle resources = gauge_->module().resources();
    conformance::expect_bitmaps(resources, {{.id = 1000, .width = 288, .height = 426},
                                            {.id = 2000, .width = 170, .height = 11},
                                            {.id = 3000, .width = 288, .height = 194},
                                            {.id = 4000, .width = 150, .height = 141},
                                            {.id = 4003, .width = 150, .height = 141},
                                            {.id = 4006, .width = 150, .height = 141},
                                            {.id = 4009, .width = 150, .height = 141},
                                            {.id = 4012, .width = 150, .height = 141},
                                            {.id = 4015, .width = 150, .height = 141}});
    for (const std::uint32_t id : {1000, 2000, 3000, 4000, 4003, 4006, 4009, 4012, 4015}) {
        conformance::expect_black_corners(resources, id);
    }
    EXPECT_EQ(gauge_->face_size().width, 288);
    EXPECT_EQ(gauge_->face_size().height, 426);

    auto module = static_cast<HMODULE>(resources);
    HRSRC click = FindResourceA(module, "Wave1", RT_RCDATA);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(SizeofResource(module, click), 184u);
    EXPECT_EQ(FindResourceA(module, "Wave2", RT_RCDATA), nullptr);
}

}  // namespace

// The knob turns about the needle's pivot: the white pointer of each of its
// six frames lies along a radius, so the pointers' centroids lie on a circle
// about the knob's centre, which is the needle's pivot on the face.
TEST_F(FuelGauge, KnobTurnsAboutTheNeedlesPivot) {
    constexpr int kWhite = 200;
    constexpr double kMostOff = 0.75;  // face pixels
    gauge_->install();
    const ModuleHandle resources = gauge_->module().resources();
    // Sums for the least-squares circle x^2 + y^2 + d x + e y + f = 0.
    double sxx = 0, sxy = 0, syy = 0, sx = 0, sy = 0, n = 0, sxz = 0, syz = 0, sz = 0;
    for (int position = 0; position < 6; ++position) {
        const std::uint32_t id = 4000 + 3 * position;
        std::string error;
        const std::optional<host::Bitmap> knob = host::load_resource_bitmap(resources, id, &error);
        ASSERT_TRUE(knob.has_value()) << error;
        double cx = 0, cy = 0, count = 0;
        for (int y = 0; y < knob->height; ++y) {
            for (int x = 0; x < knob->width; ++x) {
                const host::Rgb c = knob->at(x, y);
                if (std::min({c.r, c.g, c.b}) < kWhite) continue;
                cx += x + 0.5;
                cy += y + 0.5;
                ++count;
            }
        }
        ASSERT_GT(count, 0) << "no pointer on frame " << id;
        const double x = selector_->header.position.x + cx / count;
        const double y = selector_->header.position.y + cy / count;
        const double z = x * x + y * y;
        sxx += x * x, sxy += x * y, syy += y * y, sx += x, sy += y, n += 1;
        sxz += x * z, syz += y * z, sz += z;
    }
    // Normal equations [sxx sxy sx; sxy syy sy; sx sy n] (d e f) = -(sxz syz sz),
    // solved by Cramer's rule.
    const auto det = [](double a, double b, double c, double d, double e, double f, double g,
                        double h, double i) {
        return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    };
    const double m = det(sxx, sxy, sx, sxy, syy, sy, sx, sy, n);
    ASSERT_NE(m, 0.0);
    const double d = det(-sxz, sxy, sx, -syz, syy, sy, -sz, sy, n) / m;
    const double e = det(sxx, -sxz, sx, sxy, -syz, sy, sx, -sz, n) / m;
    const double pivot_x = needle_->header.position.x + 0.5;
    const double pivot_y = needle_->header.position.y + 0.5;
    EXPECT_NEAR(-d / 2, pivot_x, kMostOff) << "the knob's centre across";
    EXPECT_NEAR(-e / 2, pivot_y, kMostOff) << "the knob's centre down";
}
