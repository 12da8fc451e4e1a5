// The mouse: click areas hit at their box edges with the gauge drawn at
// another scale and place, the whole-face parent naming the tooltip, the
// hand over click areas, and clicks that reach no area calling nothing.
#include <gtest/gtest.h>

#include <ostream>

#include "host/gauge/gauge.h"
#include "host/mouse/tooltips.h"
#include "tests/host/host_test_support.h"

namespace {

using host_test::HostTest;
using host_test::test_module;

// fixture_elements: a 48 x 40 face, click areas (5, 4, 10, 6) on the left
// and (15, 4, 6, 6) on the right, the parent naming help id 0xA020. Drawn
// here 2.5 times its size with its top-left corner at (10, 20).
constexpr host::Placement kDrawn{.x = 10.0, .y = 20.0, .scale_x = 2.5, .scale_y = 2.5};
// Both results must equal what the fixture's callbacks return.
constexpr std::int32_t kLeftResult = 7;
constexpr std::int32_t kRightResult = 9;

enum class Area { none, left, right };

// The coordinates are whole canvas pixels, and the text says which edge a failing case probes.
struct ClickCase {
    int x, y;  // canvas pixels
    Area area;
    const char* where;
    friend std::ostream& operator<<(std::ostream& out, const ClickCase& c) {
        return out << "(" << c.x << ", " << c.y << "): " << c.where;
    }
};

// Canvas pixel x covers face x from (x - 10) / 2.5; its centre decides.
const ClickCase kClicks[] = {
    {.x = 22, .y = 40, .area = Area::left, .where = "left box, its left edge (face 5.0)"},
    {.x = 21, .y = 40, .area = Area::none, .where = "just left of the left box (face 4.6)"},
    {.x = 22, .y = 30, .area = Area::left, .where = "left box, its top edge (face y 4.2)"},
    {.x = 22, .y = 29, .area = Area::none, .where = "just above the left box (face y 3.8)"},
    {.x = 46, .y = 44, .area = Area::left, .where = "left box, its right edge (face 14.6)"},
    {.x = 47, .y = 44, .area = Area::right, .where = "right box, its left edge (face 15.0)"},
    {.x = 61, .y = 44, .area = Area::right, .where = "right box, its right edge (face 20.6)"},
    {.x = 62, .y = 44, .area = Area::none, .where = "just right of the right box (face 21.0)"},
    {.x = 30, .y = 44, .area = Area::left, .where = "left box, its bottom edge (face y 9.8)"},
    {.x = 30, .y = 45, .area = Area::none, .where = "just below the boxes (face y 10.2)"},
    {.x = 100, .y = 100, .area = Area::none, .where = "on the face, in no box"},
    {.x = 5, .y = 5, .area = Area::none, .where = "off the gauge"},
};

// The parameter comes from WithParamInterface because HostTest already supplies the test base;
// TestWithParam would bring in a second one.
class Clicks : public HostTest, public ::testing::WithParamInterface<ClickCase> {};

// Pixel (46, 44) has its centre at face ((46.5 - 10) / 2.5, (44.5 - 20) / 2.5) = (14.6, 9.8),
// inside the left box. One pixel further right gives 15.0, which belongs to the right box, so a
// box excludes its far edge.
TEST_P(Clicks, ReachTheAreaUnderThePointOnly) {
    const ClickCase& c = GetParam();
    auto gauge = host::Gauge::open(test_module("fixture_elements"));
    gauge->start();
    // These point into the loaded module's own data, so they are good only while the gauge is
    // open. Both are zeroed before the click so that the counts belong to this case alone.
    auto* left_clicks = static_cast<std::int32_t*>(gauge->module().symbol("fixture_left_clicks"));
    auto* right_clicks = static_cast<std::int32_t*>(gauge->module().symbol("fixture_right_clicks"));
    *left_clicks = *right_clicks = 0;

    const auto result = gauge->click(c.x, c.y, kDrawn);
    // Both counters are checked in every case, so a click that also reached the neighbouring area
    // would show.
    EXPECT_EQ(*left_clicks, c.area == Area::left ? 1 : 0) << c.where;
    EXPECT_EQ(*right_clicks, c.area == Area::right ? 1 : 0) << c.where;
    switch (c.area) {
        case Area::none:
            // A click outside the areas gives an empty result, which is distinct from any number a
            // callback might return.
            EXPECT_FALSE(result) << c.where;
            break;
        case Area::left:
            EXPECT_EQ(result, kLeftResult) << c.where;
            break;
        case Area::right:
            EXPECT_EQ(result, kRightResult) << c.where;
            break;
    }
    // The cursor must follow the same edges as the click, so the hand never appears where a click
    // would do nothing.
    const bool hand = gauge->mouse_at(c.x, c.y, kDrawn).cursor == CURSOR_HAND;
    EXPECT_EQ(hand, c.area != Area::none) << c.where;
}

INSTANTIATE_TEST_SUITE_P(Edges, Clicks, ::testing::ValuesIn(kClicks));

class Mouse : public HostTest {};

// At scale 2.5 the 48 x 40 face is 120 x 100 canvas pixels. The four corners are the last pixels
// inside, and the points of the second loop each lie one pixel beyond a different edge.
TEST_F(Mouse, TheWholeFaceParentNamesTheTooltipToTheFaceEdges) {
    auto gauge = host::Gauge::open(test_module("fixture_elements"));
    gauge->start();
    // The face spans canvas pixels 10 to 129 across and 20 to 119 down.
    for (auto [x, y] : {std::pair{10, 20}, {129, 20}, {10, 119}, {129, 119}, {70, 70}}) {
        EXPECT_EQ(gauge->tooltip_at(x, y, kDrawn), "Tachometer") << x << ", " << y;
        EXPECT_TRUE(gauge->mouse_at(x, y, kDrawn).on_gauge);
    }
    for (auto [x, y] : {std::pair{9, 20}, {130, 20}, {10, 19}, {10, 120}}) {
        EXPECT_EQ(gauge->tooltip_at(x, y, kDrawn), std::nullopt) << x << ", " << y;
        EXPECT_FALSE(gauge->mouse_at(x, y, kDrawn).on_gauge);
    }
}

// Both points used after kill give a result on a running gauge: (22, 40) hits the left box and
// (70, 70) shows the tooltip. The empty answers therefore come from the list being unregistered.
TEST_F(Mouse, TakesNoClickOnceTheListIsUnregistered) {
    auto gauge = host::Gauge::open(test_module("fixture_elements"));
    gauge->start();
    EXPECT_TRUE(gauge->mouse_registered());
    gauge->kill();
    EXPECT_FALSE(gauge->mouse_registered());
    EXPECT_FALSE(gauge->click(22, 40, kDrawn));
    EXPECT_EQ(gauge->tooltip_at(70, 70, kDrawn), std::nullopt);
}

TEST_F(Mouse, EveryHelpIdOfTheBuiltModulesHasItsText) {
    for (const std::string& path : host_test::built_modules()) {
        auto gauge = host::Gauge::open(path);
        // The list is read after install alone; the gauge is not started here.
        gauge->install();
        const MOUSERECT* list = gauge->mouse_list();
        // A gauge without a mouse list gives null and is skipped; otherwise the EOL entry ends the
        // walk, as the list carries no count.
        for (std::size_t i = 0; list != nullptr && list[i].type != MOUSE_RECT_EOL; ++i) {
            // Zero means that the entry names no help text, as in the fixture's click areas.
            if (list[i].help_id == 0) continue;
            EXPECT_TRUE(host::tooltip_text(list[i].help_id))
                << host_test::stem_of(path) << " names help id " << std::hex << list[i].help_id;
        }
    }
}

}  // namespace
