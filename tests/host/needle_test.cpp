// Needles as drawn: for every needle of every built module and of the test
// module, at each row's value the drawn needle points at the row's face
// point, and half way between two rows it lies half way along the shorter
// arc between them; tables that descend or are not monotonic; the speed
// limit, which sweeps a needle over its dial and never across the gap.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <span>

#include "host/drawing/needle_geometry.h"
#include "host/drawing/needle_motion.h"
#include "host/gauge/gauge.h"
#include "tests/host/host_test_support.h"

namespace {

using host_test::HostTest;
using host_test::test_module;

constexpr double kDegree = std::numbers::pi / 180.0;
// One degree of slack for directions measured from drawn pixels. The speed tests read the needle's
// angle directly and hold it to 1e-9 degrees or radians instead.
constexpr double kTolerance = 1.0 * kDegree;

// Brings an angle into -pi to pi. The difference of two directions has to pass through here before
// it is compared: 359 degrees less 1 degree is 358, which becomes -2, the real distance between
// them.
double wrapped(double angle) {
    return std::remainder(angle, 2.0 * std::numbers::pi);
}

double degrees(double radians) {
    return radians / kDegree;
}

// The direction of the drawn needle, measured from its pixels: the
// alpha-weighted mean of the pixels lying further from the pivot than 60 %
// of the pivot-to-tip length, where only the pointer reaches.
std::optional<double> drawn_direction(host::Gauge& gauge, const ELEMENT_NEEDLE& needle) {
    const double length = std::hypot(needle.needle_tip.x - needle.header.pivot.x,
                                     needle.needle_tip.y - needle.header.pivot.y);
    // The canvas gets this much room on every side of the face, the needle's length and 8 pixels
    // more. A pivot near the face's edge then still has its whole needle on the canvas; a clipped
    // pointer would pull the measured mean aside.
    const int margin = static_cast<int>(length) + 8;
    const host::Size face = gauge.face_size();
    host::Canvas canvas(face.width + 2 * margin, face.height + 2 * margin);
    gauge.draw_element(canvas, &needle.header,
                       host::Placement{.x = double(margin), .y = double(margin)});
    // The half pixel puts the pivot at the centre of its pixel. The loop measures from pixel
    // centres too, so without it every direction would be slightly skewed.
    const double cx = margin + needle.header.position.x + 0.5;
    const double cy = margin + needle.header.position.y + 0.5;
    double sx = 0.0, sy = 0.0;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (std::hypot(dx, dy) < 0.6 * length) continue;
            // The sums are never divided by the total weight, because atan2 needs only their
            // ratio. Faint edge pixels count in proportion to their alpha.
            const double weight = host::alpha_of(canvas.at(x, y));
            sx += weight * dx;
            sy += weight * dy;
        }
    }
    // Both sums stay exactly zero when no far pixel has any alpha. atan2(0, 0) would give 0, which
    // reads as a needle pointing right, so the empty picture gets its own answer.
    if (sx == 0.0 && sy == 0.0) return std::nullopt;
    // Pixel rows grow downwards, so angles grow clockwise: 0 is right, 90 degrees straight down.
    return std::atan2(sy, sx);
}

// Shows `value` on the needle, lets it settle and measures where it points.
std::optional<double> direction_at(host::Gauge& gauge, const ELEMENT_NEEDLE& needle, double value) {
    // The pin outlasts this call, and a caller that goes on to use the gauge's own value has to
    // lift it. Settling comes before drawing, since a needle with a speed limit would otherwise be
    // caught part way.
    gauge.pin_value(&needle.header, value);
    gauge.settle();
    return drawn_direction(gauge, needle);
}

// Equal neighbours count as both rising and falling, so a table with repeated values still passes.
// An empty table or one of a single row is monotonic as well, because the loop starts at the
// second row.
bool monotonic(std::span<const NONLINEARITY> table) {
    bool rising = true, falling = true;
    for (std::size_t i = 1; i < table.size(); ++i) {
        rising = rising && table[i].value >= table[i - 1].value;
        falling = falling && table[i].value <= table[i - 1].value;
    }
    return rising || falling;
}

// Opens one module and measures its needles row by row. A failed ASSERT leaves only this function,
// so the calling test still goes on to its next module.
void check_every_needle(const std::string& path) {
    SCOPED_TRACE(path);
    auto gauge = host::Gauge::open(path);
    gauge->start();
    int needles = 0;
    for (ELEMENT_HEADER* element : gauge->elements()) {
        if (element->kind != ELEMENT_NEEDLE_KIND) continue;
        ++needles;
        // The cast relies on the kind checked above: only an element of the needle kind has a
        // needle record around its header.
        const auto& needle = reinterpret_cast<const ELEMENT_NEEDLE&>(*element);
        const auto table = host::needle_rows(needle);
        for (std::size_t i = 0; i < table.size(); ++i) {
            const NONLINEARITY& row = table[i];
            SCOPED_TRACE("needle with bitmap " + std::to_string(element->bitmap_id) + ", row " +
                         std::to_string(i + 1) + ", value " + std::to_string(row.value));
            const auto drawn = direction_at(*gauge, needle, row.value);
            ASSERT_TRUE(drawn) << "nothing drawn";
            // Where the first bracketing pair of rows puts the value; in a
            // monotonic table that is the row's own point.
            const double wanted =
                monotonic(table) ? host::direction_to(element->position, row.face_point)
                                 : *host::needle_direction(element->position, table, row.value);
            // A needle drawn at 179 degrees for a wanted -179 is 2 degrees out, not 358, which is
            // why the difference is wrapped first.
            EXPECT_LE(std::fabs(wrapped(*drawn - wanted)), kTolerance)
                << "drawn at " << degrees(*drawn) << " degrees, the row lies at "
                << degrees(wanted);

            // Three cases have no middle to measure: the last row has no next one, two rows of
            // equal value have no value between them, and in a table that is not monotonic an
            // earlier pair may bracket the middle value first.
            if (i + 1 == table.size() || !monotonic(table) || row.value == table[i + 1].value)
                continue;
            const double a = host::direction_to(element->position, row.face_point);
            const double b = host::direction_to(element->position, table[i + 1].face_point);
            // Half the turn is added to the start instead of averaging the two angles. From 170 to
            // -170 degrees the shorter turn is 20, so the middle is 180, where the plain average
            // would give 0, the opposite side.
            const double half_way = a + host::shortest_turn(a, b) / 2.0;
            const auto between =
                direction_at(*gauge, needle, (row.value + table[i + 1].value) / 2.0);
            ASSERT_TRUE(between);
            EXPECT_LE(std::fabs(wrapped(*between - half_way)), kTolerance)
                << "half way to the next row drawn at " << degrees(*between)
                << " degrees, the shorter arc's middle lies at " << degrees(half_way);
        }
        // Lifts the pin that direction_at left, once all rows of this needle are done.
        gauge->unpin_value(element);
    }
    EXPECT_EQ(gauge->problems(), std::vector<std::string>{});
    // A module without needles is no failure. The note shows that nothing was measured for it.
    if (needles == 0) std::printf("  %s has no needle\n", host_test::stem_of(path).c_str());
}

class EveryNeedle : public HostTest {};

TEST_F(EveryNeedle, OfEveryBuiltModulePointsAtItsRows) {
    const auto modules = host_test::built_modules();
    // With an empty list the loop below would pass without having measured anything.
    ASSERT_FALSE(modules.empty());
    for (const std::string& path : modules) check_every_needle(path);
}

TEST_F(EveryNeedle, OfTheTestModulesPointsAtItsRows) {
    check_every_needle(test_module("fixture_needles"));
    check_every_needle(test_module("fixture_elements"));
}

// The needles of fixture_needles, all turning about (50, 50).
enum Needle : std::uint32_t { kDescending = 3000, kNonMonotonic = 4000, kLimited = 5000 };
// Ids of the host variables that the speed tests set to move the needles. The Needle values above
// are bitmap ids, by which a needle's element is found.
enum Token : std::uint32_t {
    kDescendingToken = 9101,
    kNonMonotonicToken = 9102,
    kLimitedToken = 9103
};

// Direction from the shared pivot to a face point: (90, 50) gives 0, (50, 90) gives 90 degrees and
// (50, 10) gives -90.
double towards(double x, double y) {
    return std::atan2(y - 50.0, x - 50.0);
}

struct TableCase {
    Needle needle;
    double value;
    double expected;  // radians
    const char* why;
    friend std::ostream& operator<<(std::ostream& out, const TableCase& c) {
        return out << "needle " << c.needle << " at " << c.value << ": " << c.why;
    }
};

// Expected angles may lie outside -180 to 180, since the comparison wraps them. In the last row
// the 355 point lies at about -99.9 degrees; adding a full turn makes it 260.1, so the way from 90
// is 170.1 clockwise, and 90/175 of that ends near 177.5 degrees.
const TableCase kTableCases[] = {
    {.needle = kDescending, .value = 100.0, .expected = towards(90, 50), .why = "first row"},
    {.needle = kDescending,
     .value = 75.0,
     .expected = 45.0 * kDegree,
     .why = "clockwise half way from 100 to 50"},
    {.needle = kDescending,
     .value = 25.0,
     .expected = 135.0 * kDegree,
     .why = "clockwise half way from 50 to 0"},
    {.needle = kDescending, .value = 0.0, .expected = towards(10, 50), .why = "last row"},
    {.needle = kDescending,
     .value = 130.0,
     .expected = towards(90, 50),
     .why = "above every row: the row nearest in value"},
    {.needle = kDescending,
     .value = -5.0,
     .expected = towards(10, 50),
     .why = "below every row: the row nearest in value"},
    {.needle = kNonMonotonic,
     .value = 2.5,
     .expected = (towards(50, 10) + towards(57, 10)) / 2.0,
     .why = "between 0 and 5"},
    {.needle = kNonMonotonic, .value = 90.0, .expected = 0.0, .why = "third row"},
    {.needle = kNonMonotonic,
     .value = 355.0,
     .expected = towards(43, 10),
     .why = "fifth row, after 180"},
    // 270 lies between 180 and 355, the first pair to bracket it: 90/175 of
    // the clockwise turn from straight down to the 355 row.
    {.needle = kNonMonotonic,
     .value = 270.0,
     .expected = towards(50, 90) +
                 90.0 / 175.0 * (towards(43, 10) + 2.0 * std::numbers::pi - towards(50, 90)),
     .why = "bracketed first by the rows for 180 and 355"},
};

class FixtureTable : public HostTest, public ::testing::WithParamInterface<TableCase> {};

// Unlike check_every_needle, which takes its expectations from the module's own table, this holds
// the drawing against angles written out by hand.
TEST_P(FixtureTable, PointsWhereTheFirstBracketingRowsSay) {
    const TableCase& c = GetParam();
    auto gauge = host::Gauge::open(test_module("fixture_needles"));
    gauge->start();
    auto* element = host_test::element_with_bitmap(*gauge, c.needle);
    // Stops before the cast below would dereference a null element.
    ASSERT_NE(element, nullptr);
    const auto drawn =
        direction_at(*gauge, reinterpret_cast<const ELEMENT_NEEDLE&>(*element), c.value);
    ASSERT_TRUE(drawn);
    EXPECT_LE(std::fabs(wrapped(*drawn - c.expected)), kTolerance)
        << c.why << ": drawn at " << degrees(*drawn) << " degrees, expected "
        << degrees(wrapped(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Rows, FixtureTable, ::testing::ValuesIn(kTableCases));

class NeedleSpeed : public HostTest {};

// The limited needle turns 18 degrees a second: one degree an update. From
// rest at 0 (lower left, 135 degrees) to 100 (lower right, 45 degrees) it
// goes clockwise over the top, 270 degrees, never through the gap below.
TEST_F(NeedleSpeed, TurnsOneEighteenthOfItsSpeedAnUpdateOverItsDial) {
    auto gauge = host::Gauge::open(test_module("fixture_needles"));
    // The steps that start() would cover are taken singly here, so that the variable is set before
    // the first update.
    gauge->install();
    gauge->initialize();
    ELEMENT_HEADER* limited = host_test::element_with_bitmap(*gauge, kLimited);
    ASSERT_NE(limited, nullptr);
    host::variables().set(kLimitedToken, 0.0);
    // The first update has to put the needle at its value at once, without sweeping there. The
    // angle it gives is the base for all later steps.
    gauge->update();
    const double rest = *gauge->needle_angle(limited);
    EXPECT_NEAR(degrees(wrapped(rest)), 135.0, 1e-9);

    host::variables().set(kLimitedToken, 100.0);
    const double step = 18.0 / host::kUpdatesPerSecond * kDegree;
    // At one degree an update, 270 updates lead from 135 to 405 degrees, which is 45 after
    // wrapping.
    for (int update = 1; update <= 270; ++update) {
        gauge->update();
        const double angle = *gauge->needle_angle(limited);
        // The difference is left unwrapped on purpose: needle_angle has to go on counting past a
        // full turn, and a needle taking the short way would already be at -1 degree after the
        // first update.
        ASSERT_NEAR(angle - rest, update * step, 1e-9) << "after update " << update;
        // The gap is centred on straight down, 90 degrees, and both ends of the dial lie 45
        // degrees from it. The bound of 44 leaves a degree for rounding at the two ends.
        const double from_gap = std::fabs(wrapped(angle - 90.0 * kDegree));
        ASSERT_GT(from_gap, 44.0 * kDegree) << "inside the gap after update " << update;
    }
    // Settled after exactly the last step, with nothing left to turn.
    EXPECT_TRUE(gauge->settled());
    EXPECT_NEAR(degrees(wrapped(*gauge->needle_angle(limited))), 45.0, 1e-9);
}

TEST_F(NeedleSpeed, WithoutALimitArrivesInOneUpdateAndNotANumberLeavesItWhereItWas) {
    auto gauge = host::Gauge::open(test_module("fixture_needles"));
    gauge->start();
    ELEMENT_HEADER* needle = host_test::element_with_bitmap(*gauge, kNonMonotonic);
    ASSERT_NE(needle, nullptr);
    host::variables().set(kNonMonotonicToken, 180.0);
    gauge->update();
    EXPECT_NEAR(degrees(wrapped(*gauge->needle_angle(needle))), 90.0, 1e-9);

    host::variables().set(kNonMonotonicToken, std::nan(""));
    gauge->update();
    // The shown value does become not a number. Only the angle stays at the last direction, here
    // straight down for 180.
    EXPECT_TRUE(std::isnan(gauge->shown_value(needle)));
    EXPECT_NEAR(degrees(wrapped(*gauge->needle_angle(needle))), 90.0, 1e-9);
    // A value without a direction must not leave the gauge waiting for a needle to arrive.
    EXPECT_TRUE(gauge->settled());
}

TEST_F(NeedleSpeed, AStillPictureShowsTheNeedlesSettled) {
    // Set before the module is opened, so start() alone has to bring the limited needle to the end
    // of its dial; the test itself runs no update.
    host::variables().set(kLimitedToken, 100.0);
    auto gauge = host::Gauge::open(test_module("fixture_needles"));
    gauge->start();
    EXPECT_TRUE(gauge->settled());
    ELEMENT_HEADER* limited = host_test::element_with_bitmap(*gauge, kLimited);
    EXPECT_NEAR(degrees(wrapped(*gauge->needle_angle(limited))), 45.0, 1e-9);
}

}  // namespace
