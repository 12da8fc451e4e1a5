// No paint of the dial under a needle's hub. A needle's pivot end (its hub,
// and the tail and counterweight behind it) covers a disc about the pivot as
// the needle turns; a label, figure or mark inside that disc is cut by it at
// some reading. For every needle of every module, the dial's pictures (the
// face and the luminous overlays) hold nothing bright inside the disc its
// pivot end covers at its drawn radius. A pointer read at both ends (its
// tail reaching three quarters as far as its tip, or further) has no pivot
// end, nor has a pointer drawn only ahead of its pivot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "host/bitmaps/resource_bitmaps.h"
#include "host/gauge/gauge.h"
#include "tests/support/deliverables.h"

namespace {

// Dial paint is near black; labels, figures and marks are light.
constexpr int kBright = 128;
// A filtered needle reaches about a pixel beyond its drawn pixels' centres.
constexpr double kFilterReach = 1.0;
constexpr double kDoubleEndedShare = 0.75;

bool drawn(const host::Rgb& c) {
    return c.r != 0 || c.g != 0 || c.b != 0;
}

bool bright(const host::Rgb& c) {
    return std::max({c.r, c.g, c.b}) >= kBright;
}

struct PivotEnd {
    double radius;  // of the disc it covers, about the pivot, in face pixels
    bool exists;
};

// The farthest drawn pixel at or behind the pivot, along the needle's axis.
PivotEnd pivot_end_of(const ELEMENT_NEEDLE& needle, const host::Bitmap& picture) {
    const double px = needle.header.pivot.x + 0.5;
    const double py = needle.header.pivot.y + 0.5;
    const double ax = needle.needle_tip.x - needle.header.pivot.x;
    const double ay = needle.needle_tip.y - needle.header.pivot.y;
    const double tip_reach = std::hypot(ax, ay);
    double tail_reach = -1.0;  // nothing drawn at or behind the pivot
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (!drawn(picture.at(x, y))) continue;
            const double dx = x + 0.5 - px;
            const double dy = y + 0.5 - py;
            if (dx * ax + dy * ay > 0.0) continue;  // ahead of the pivot
            tail_reach = std::max(tail_reach, std::hypot(dx, dy));
        }
    }
    return {.radius = tail_reach + kFilterReach,
            .exists = tail_reach >= 0.0 && tail_reach < kDoubleEndedShare * tip_reach};
}

// The dial's pictures: the face and the luminous overlays.
bool is_dial_paint(const ELEMENT_HEADER& element) {
    return element.kind == ELEMENT_STATIC_IMAGE_KIND ||
           (element.kind == ELEMENT_ICON_KIND && (element.image_flags & IMAGE_USE_LUMINOUS) != 0);
}

class HubClearance : public testing::TestWithParam<gauge_tests::Deliverable> {};

TEST_P(HubClearance, NoDialPaintUnderAnyNeedlesPivotEnd) {
    auto gauge = host::Gauge::open(gauge_tests::module_path(GetParam().name));
    gauge->install();
    const ModuleHandle resources = gauge->module().resources();
    std::string error;
    for (const ELEMENT_HEADER* element : gauge->elements()) {
        if (element->kind != ELEMENT_NEEDLE_KIND) continue;
        const auto& needle = *reinterpret_cast<const ELEMENT_NEEDLE*>(element);
        const std::optional<host::Bitmap> picture =
            host::load_resource_bitmap(resources, element->bitmap_id, &error);
        ASSERT_TRUE(picture.has_value()) << error;
        const PivotEnd end = pivot_end_of(needle, *picture);
        if (!end.exists) continue;
        const double cx = element->position.x + 0.5;
        const double cy = element->position.y + 0.5;
        for (const ELEMENT_HEADER* paint : gauge->elements()) {
            if (!is_dial_paint(*paint)) continue;
            const std::optional<host::Bitmap> dial =
                host::load_resource_bitmap(resources, paint->bitmap_id, &error);
            ASSERT_TRUE(dial.has_value()) << error;
            int under = 0;
            std::string first;
            for (int y = 0; y < dial->height; ++y) {
                for (int x = 0; x < dial->width; ++x) {
                    const double fx = paint->position.x + x + 0.5;
                    const double fy = paint->position.y + y + 0.5;
                    if (std::hypot(fx - cx, fy - cy) > end.radius || !bright(dial->at(x, y)))
                        continue;
                    if (under++ == 0) first = std::to_string(x) + "," + std::to_string(y);
                }
            }
            EXPECT_EQ(under, 0) << "needle " << element->bitmap_id << " (pivot end " << end.radius
                                << " pixels) covers " << under << " bright pixels of bitmap "
                                << paint->bitmap_id << ", the first at " << first;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryModule, HubClearance,
                         testing::ValuesIn(gauge_tests::built_deliverables().begin(),
                                           gauge_tests::built_deliverables().end()),
                         [](const testing::TestParamInfo<gauge_tests::Deliverable>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
