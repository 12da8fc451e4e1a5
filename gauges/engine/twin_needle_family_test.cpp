// What every twin-engine needle gauge must hold, run with each member's own
// expectations (instantiated in tachometer_test.cpp, manifold_pressure_test.cpp,
// oil_temp_test.cpp, oil_pressure_test.cpp and cht_test.cpp), and the needle
// pictures the members share.
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "gauges/engine/twin_needle_family.h"
#include "host/bitmaps/resource_bitmaps.h"
#include "host/variables/variable_store.h"

namespace twin_needle {

// Runs even when SetUp stopped at a fatal assertion, so it must not rely on the gauge or the
// element pointers.
void TwinNeedleGauge::TearDown() {
    host::variables().reset();
}

// Walks the one chain the elements form: face, dial overlay, right needle, left needle. Each link
// must have exactly one child before it is followed, and a fatal failure here keeps the test body
// from running with null pointers.
void TwinNeedleGauge::SetUp() {
    gauge_ = conformance::open_gauge(GetParam().deliverable);
    ASSERT_NE(gauge_, nullptr);
    face_ = *gauge_->header().element_list;
    ASSERT_NE(face_, nullptr);
    const auto face_children = conformance::children(*face_);
    ASSERT_EQ(face_children.size(), 1u);
    // An element's place in the chain decides which record type it is cast to. The cast needs the
    // header to lie at the start of the record.
    dial_overlay_ = reinterpret_cast<ELEMENT_ICON*>(face_children[0]);
    const auto overlay_children = conformance::children(dial_overlay_->header);
    ASSERT_EQ(overlay_children.size(), 1u);
    needle_right_ = reinterpret_cast<ELEMENT_NEEDLE*>(overlay_children[0]);
    const auto right_children = conformance::children(needle_right_->header);
    ASSERT_EQ(right_children.size(), 1u);
    needle_left_ = reinterpret_cast<ELEMENT_NEEDLE*>(right_children[0]);
}

namespace {

// Both needles of every member are held to this one set of flags.
constexpr std::uint32_t kNeedleFlags =
    IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

// What sets one needle of a member apart from the other.
struct OwnFields {
    // 3000 for the right needle and 4000 for the left, in every member.
    std::uint32_t bitmap_id;
    PIXPOINT position;
    // 1 for the right needle, which carries the left one, and 0 for the left, which ends the
    // chain.
    std::size_t children;
    std::uint32_t token;
    // A reference into the member's expectations, so an OwnFields must not outlive the Member it
    // was filled from.
    const std::vector<conformance::Row>& rows;
};

// A needle of the member: its own fields, and the pivot, tip point and speed
// both needles share.
conformance::NeedleFields needle_fields(const Member& member, const OwnFields& own) {
    return {.bitmap_id = own.bitmap_id,
            .position = own.position,
            .pivot = member.pivot,
            .image_flags = kNeedleFlags,
            .children = own.children,
            .token = own.token,
            .callback = true,
            .needle_tip = member.needle_tip,
            .max_degrees_per_second = member.max_degrees_per_second,
            .rows = own.rows};
}

// The turn from one direction to another, in (-pi, pi].
double turn_between(double from, double to) {
    // The remainder takes whole turns out: from 3.0 to -3.0 is -6.0 by subtraction but about 0.28
    // as a turn. It can also return exactly -pi, which the next line moves to pi so that a half
    // turn has one value.
    double turn = std::remainder(to - from, 2.0 * std::numbers::pi);
    if (turn <= -std::numbers::pi) turn += 2.0 * std::numbers::pi;
    return turn;
}

}  // namespace

TEST_P(TwinNeedleGauge, TreeAndRecords) {
    const Member& member = GetParam();
    const GAUGEHDR& gauge = gauge_->header();
    conformance::expect_face(*face_, 1000, 1, gauge);
    conformance::expect_dial_overlay(*dial_overlay_, 2000, 1, gauge);
    // Read before the gauge is started or updated, so this is the value the record begins with.
    EXPECT_EQ(dial_overlay_->source_var.value, 0.0);

    conformance::expect_needle(*needle_right_,
                               needle_fields(member, {.bitmap_id = 3000,
                                                      .position = member.right_position,
                                                      .children = 1,
                                                      .token = member.right_token,
                                                      .rows = member.right_rows}),
                               gauge, "needle_right");
    conformance::expect_needle(*needle_left_,
                               needle_fields(member, {.bitmap_id = 4000,
                                                      .position = member.left_position,
                                                      .children = 0,
                                                      .token = member.left_token,
                                                      .rows = member.left_rows}),
                               gauge, "needle_left");
    // Ties the two expectations together: oil pressure has 148 on the left and 183 on the right.
    EXPECT_EQ(member.right_token, member.left_token + 35) << "the second engine's token";
    // Compares the tables' addresses, not their rows. Two equal copies would pass the row checks
    // above but fail here when one table is expected.
    if (member.one_table) {
        EXPECT_EQ(needle_left_->nonlinearity_table, needle_right_->nonlinearity_table)
            << "both needles share one table";
    } else {
        EXPECT_NE(needle_left_->nonlinearity_table, needle_right_->nonlinearity_table)
            << "each needle has a table of its own";
    }
}

// Calls the callbacks directly, without start or update, so each edge value arrives exactly as
// listed, infinities and NaN included.
TEST_P(TwinNeedleGauge, BothCallbacksClampUpperFirstThenLowerThenScale) {
    for (const Reading& reading : GetParam().readings) {
        conformance::expect_reading(needle_right_->callback, reading, "right: variable");
        conformance::expect_reading(needle_left_->callback, reading, "left: variable");
    }
}

// Runs the same edge readings again, so the clamped paths are covered as well as the scaled one.
TEST_P(TwinNeedleGauge, CallbacksCallNoService) {
    const auto calls = conformance::calls_of([&] {
        for (const Reading& reading : GetParam().readings) {
            conformance::call_value_callback(needle_right_->callback, reading.variable);
            conformance::call_value_callback(needle_left_->callback, reading.variable);
        }
    });
    EXPECT_TRUE(calls.empty());
}

// Starts with a different probe on each token, then changes one token at a time. For oil pressure
// the needles show 200 and 29789, then both 29789, then 29789 and 200. Crossed tokens would fail
// the first pair, and a shared token the later ones.
TEST_P(TwinNeedleGauge, EachNeedleAnswersOnlyToItsOwnToken) {
    const Member& member = GetParam();
    gauge_->start();
    host::variables().set(member.left_token, member.first_probe.variable);
    host::variables().set(member.right_token, member.second_probe.variable);
    gauge_->update();
    EXPECT_EQ(gauge_->shown_value(&needle_left_->header), member.first_probe.shown);
    EXPECT_EQ(gauge_->shown_value(&needle_right_->header), member.second_probe.shown);

    host::variables().set(member.left_token, member.second_probe.variable);
    gauge_->update();
    EXPECT_EQ(gauge_->shown_value(&needle_left_->header), member.second_probe.shown);
    EXPECT_EQ(gauge_->shown_value(&needle_right_->header), member.second_probe.shown)
        << "the right needle stays";

    host::variables().set(member.right_token, member.first_probe.variable);
    gauge_->update();
    EXPECT_EQ(gauge_->shown_value(&needle_left_->header), member.second_probe.shown)
        << "the left needle stays";
    EXPECT_EQ(gauge_->shown_value(&needle_right_->header), member.first_probe.shown);
}

// With one value on both tokens, needles on one pivot lie one over the
// other; needles on pivots of their own point at the matching marks of
// their own scales, nearly mirrored about the vertical.
TEST_P(TwinNeedleGauge, OneValueOnBothTokens) {
    const Member& member = GetParam();
    // Two degrees in radians, because the left and right scales mirror each other only roughly.
    constexpr double kNearMirror = 2.0 * std::numbers::pi / 180.0;
    gauge_->start();
    for (const Reading& probe : {member.first_probe, member.second_probe}) {
        host::variables().set(member.left_token, probe.variable);
        host::variables().set(member.right_token, probe.variable);
        gauge_->update();
        // The angle is read only after settling, since a needle with a limited speed need not be
        // at its mark straight after the update.
        gauge_->settle();
        const std::optional<double> left = gauge_->needle_angle(&needle_left_->header);
        const std::optional<double> right = gauge_->needle_angle(&needle_right_->header);
        // Must be fatal, because both angles are dereferenced below.
        ASSERT_TRUE(left.has_value() && right.has_value());
        // Chosen by the pivots' positions and not by one_table, since it is a common pivot that
        // makes the needles overlap.
        if (member.left_position.x == member.right_position.x &&
            member.left_position.y == member.right_position.y) {
            // Goes through turn_between so that angles a whole turn apart count as equal.
            EXPECT_NEAR(turn_between(*left, *right), 0.0, 1e-12) << "value " << probe.variable;
        } else {
            // Mirroring about the vertical turns an angle a into pi - a. Oil temperature at 50 has
            // the left needle level towards the right, at 0, and the right needle level towards
            // the left, at pi, so the mirrored right angle is 0 as well.
            EXPECT_NEAR(turn_between(*left, std::numbers::pi - *right), 0.0, kNearMirror)
                << "value " << probe.variable;
        }
    }
}

TEST_P(TwinNeedleGauge, TooltipOnly) {
    gauge_->install();
    ASSERT_TRUE(gauge_->mouse_registered());
    conformance::expect_tooltip_only(gauge_->mouse_list(), GetParam().help_id);
}

// Both needle pictures are expected at the member's one needle size, under their two ids.
TEST_P(TwinNeedleGauge, Bitmaps) {
    const Member& member = GetParam();
    gauge_->install();
    const ModuleHandle resources = gauge_->module().resources();
    const conformance::ExpectedBitmap right = {
        .id = 3000, .width = member.needle.width, .height = member.needle.height};
    const conformance::ExpectedBitmap left = {
        .id = 4000, .width = member.needle.width, .height = member.needle.height};
    conformance::expect_bitmaps(resources, {member.face, member.dial_overlay, right, left});
    for (const std::uint32_t id : {1000u, 2000u, 3000u, 4000u}) {
        conformance::expect_black_corners(resources, id);
    }
    // The gauge takes its size from the face, not the overlay: oil temperature's face is 312 high
    // and its overlay 272.
    EXPECT_EQ(gauge_->face_size().width, member.face.width);
    EXPECT_EQ(gauge_->face_size().height, member.face.height);
}

namespace {

// Reports a failed load without stopping, as a fatal assertion cannot be used in a function that
// returns a value. The caller has to test the result before using it.
std::optional<host::Bitmap> module_bitmap(const host::Gauge& gauge, std::uint32_t id) {
    std::string error;
    std::optional<host::Bitmap> bitmap =
        host::load_resource_bitmap(gauge.module().resources(), id, &error);
    EXPECT_TRUE(bitmap.has_value()) << gauge.name() << " bitmap " << id << ": " << error;
    return bitmap;
}

// The needle pictures of each module named, opened in turn; none when one
// cannot be opened (which fails the test).
std::vector<host::Bitmap> needle_pictures(std::initializer_list<const char*> deliverables) {
    // Filled two per module, 3000 then 4000, so even places hold right needles and odd places left
    // ones. The tests below index by this order.
    std::vector<host::Bitmap> pictures;
    for (const char* deliverable : deliverables) {
        const auto gauge = conformance::open_gauge(deliverable);
        // An empty list fails the caller's size assertion before any picture is indexed.
        if (gauge == nullptr) return {};
        gauge->install();
        for (const std::uint32_t id : {3000u, 4000u}) {
            std::optional<host::Bitmap> picture = module_bitmap(*gauge, id);
            if (!picture) return {};
            pictures.push_back(std::move(*picture));
        }
    }
    return pictures;
}

// The size counts too, since equal pixels could be split into rows of another length, such as 4 by
// 2 and 2 by 4.
bool same_pixels(const host::Bitmap& a, const host::Bitmap& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// Black counts as undrawn, so a bar pixel drawn in pure black would fail the pointer test.
constexpr host::Rgb kUndrawn = {0, 0, 0};

}  // namespace

// The lettered needles are one pair of pictures in all three round dials;
// the R and the L make the pair's pictures differ.
TEST(TwinNeedlePictures, LetteredNeedlesAreTheSameInEveryRoundDial) {
    const auto pictures = needle_pictures({"tachometer", "manifold_pressure", "oil_pressure"});
    ASSERT_EQ(pictures.size(), 6u);
    EXPECT_FALSE(same_pixels(pictures[0], pictures[1])) << "R and L";
    // Compares each picture with the tachometer's of the same side: 2 and 4 with 0, 3 and 5 with
    // 1.
    for (std::size_t i = 2; i < pictures.size(); ++i) {
        EXPECT_TRUE(same_pixels(pictures[i], pictures[i % 2])) << "picture " << i;
    }
}

// The short pointers are one picture, for both needles of both two-scale
// dials: drawn along row 7 from x 41 to the tip point at x 68, the rest
// undrawn.
TEST(TwinNeedlePictures, ShortPointersDrawOnlyTheirBar) {
    constexpr int kRow = 7;
    constexpr int kFirstColumn = 41;
    constexpr int kTipColumn = 68;
    const auto pictures = needle_pictures({"oil_temp", "cht"});
    ASSERT_EQ(pictures.size(), 4u);
    // Once all four match the first, checking the first alone covers the rest.
    for (std::size_t i = 1; i < pictures.size(); ++i) {
        EXPECT_TRUE(same_pixels(pictures[i], pictures[0])) << "picture " << i;
    }
    const host::Bitmap& pointer = pictures[0];
    for (int y = 0; y < pointer.height; ++y) {
        for (int x = 0; x < pointer.width; ++x) {
            // Checks every row, but only outside columns 41 to 68. Within those columns only row 7
            // is checked, by the loop below, so the bar's thickness is left open.
            if (x < kFirstColumn || x > kTipColumn) {
                EXPECT_EQ(pointer.at(x, y), kUndrawn) << "x " << x << ", y " << y;
            }
        }
    }
    // Includes the tip column, so all 28 pixels from 41 to 68 must be drawn without a gap.
    for (int x = kFirstColumn; x <= kTipColumn; ++x) {
        EXPECT_NE(pointer.at(x, kRow), kUndrawn) << "x " << x << " of the bar";
    }
}

}  // namespace twin_needle
