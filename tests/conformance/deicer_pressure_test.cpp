// The de-icer pressure gauge: face, luminous dial, one needle on token 152.
#include <cmath>
#include <limits>

#include "host/variable_store.h"
#include "tests/conformance/conformance.h"

namespace {

using conformance::expect_header;

// Loads the de-icer pressure module afresh for each test and checks its stored records, its value
// callback, its behaviour in the running host and its bitmaps. SetUp walks the chain from face to
// dial overlay to needle and keeps a typed pointer to each link, which the tests then read. The
// record and callback tests work on the module as loaded, while the others first start or install
// the gauge. A failed ASSERT in SetUp keeps the test body from running, so the bodies use the
// pointers without checking them.
class DeicerPressure : public testing::Test {
  protected:
    void SetUp() override {
        gauge_ = conformance::open_gauge("deicer_pressure");
        ASSERT_NE(gauge_, nullptr);
        face_ = *gauge_->header().element_list;
        const auto face_children = conformance::children(*face_);
        ASSERT_EQ(face_children.size(), 1u);
        // The cast holds only while the header is the first member of the icon record. The size
        // check above comes first because indexing an empty list would be undefined.
        overlay_ = reinterpret_cast<ELEMENT_ICON*>(face_children[0]);
        const auto overlay_children = conformance::children(overlay_->header);
        ASSERT_EQ(overlay_children.size(), 1u);
        needle_ = reinterpret_cast<ELEMENT_NEEDLE*>(overlay_children[0]);
    }

    std::unique_ptr<host::Gauge> gauge_;
    // These three point at the module's own records and own nothing; gauge_ is what the fixture
    // owns.
    ELEMENT_HEADER* face_ = nullptr;
    ELEMENT_ICON* overlay_ = nullptr;
    ELEMENT_NEEDLE* needle_ = nullptr;
};

TEST_F(DeicerPressure, TreeAndRecords) {
    const GAUGEHDR& gauge = gauge_->header();
    expect_header(*face_,
                  {.kind = ELEMENT_STATIC_IMAGE_KIND,
                   .bitmap_id = 1000,
                   .position = {0, 0},
                   .pivot = {0, 0},
                   .image_flags = IMAGE_USE_TRANSPARENCY,
                   .children = 1},
                  gauge, "face");
    expect_header(overlay_->header,
                  {.kind = ELEMENT_ICON_KIND,
                   .bitmap_id = 2000,
                   .position = {0, 0},
                   .pivot = {0, 0},
                   .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_TRANSPARENCY,
                   .children = 1},
                  gauge, "dial_overlay");
    conformance::expect_unbound_variable(overlay_->source_var, 0, "dial_overlay");
    EXPECT_EQ(overlay_->callback, nullptr);
    EXPECT_EQ(overlay_->reserved, 0u);
    EXPECT_EQ(overlay_->frame_count, 1u);

    expect_header(needle_->header,
                  {.kind = ELEMENT_NEEDLE_KIND,
                   .bitmap_id = 3000,
                   .position = {104, 103},
                   .pivot = {40, 10},
                   .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY,
                   .children = 0},
                  gauge, "needle_deicer");
    conformance::expect_unbound_variable(needle_->source_var, 152, "needle_deicer");
    EXPECT_NE(needle_->callback, nullptr);
    EXPECT_EQ(needle_->reserved[0], 0u);
    EXPECT_EQ(needle_->reserved[1], 0u);
    EXPECT_EQ(needle_->reserved[2], 0u);
    // Tip and pivot share y = 10, the middle row of the 21-row needle picture, so the needle lies
    // level in its bitmap with 112 - 40 = 72 pixels between them.
    EXPECT_EQ(needle_->needle_tip.x, 112);
    EXPECT_EQ(needle_->needle_tip.y, 10);
    EXPECT_EQ(needle_->max_degrees_per_second, 6u);
    // Around the needle's position (104, 103), the value 0 lies 71 pixels to the left, 10 almost
    // straight above and 20 to the right. The steps are uneven: 0 to 6 is one segment, as is 10 to
    // 20.
    conformance::expect_table(
        *needle_,
        {{{33, 103}, 0.0}, {{60, 47}, 6.0}, {{81, 36}, 8.0}, {{105, 32}, 10.0}, {{175, 101}, 20.0}},
        "needle_deicer");
    for (std::uint32_t row = 0; row < needle_->row_count; ++row) {
        EXPECT_EQ(needle_->nonlinearity_table[row].degrees, 0.0) << "row " << row + 1;
    }
    EXPECT_EQ(gauge_->mouse_list(), nullptr);
}

// A type separate from conformance::Reading despite the same fields; the unqualified name in this
// file means this one, and conformance::expect_reading does not accept it.
struct Reading {
    double variable;
    double shown;
};

TEST_F(DeicerPressure, CallbackClampsUpperFirstThenLowerThenDivides) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Inside the bounds the reading is the variable divided by 3277, so 1638.5 gives 0.5 and the
    // upper bound 65540 gives exactly 20.
    const Reading readings[] = {
        {65540.0, 20.0},             // the upper bound falls through and divides exactly
        {65540.000000000007, 20.0},  // the next double above is clamped
        {1e300, 20.0},
        {kInfinity, 20.0},
        {3277.0 * 6, 6.0},
        {3277.0 * 8, 8.0},
        {3277.0 * 10, 10.0},  // straight up
        {1638.5, 0.5},
        {0.0, 0.0},
        {-0.0, -0.0},  // not below zero: divided, keeps its sign
        {-1e-300, 0.0},
        {-1.0, 0.0},
        {-kInfinity, 0.0},
        {kNaN, kNaN},  // neither bound holds: divided
    };
    for (const Reading& reading : readings) {
        const double shown = conformance::call_value_callback(needle_->callback, reading.variable);
        // same_reading compares bits, so it tells -0.0 from 0.0, which an ordinary == would not.
        // The second test is for not a number, whose bits may differ between two equally valid
        // results.
        EXPECT_TRUE(conformance::same_reading(shown, reading.shown) ||
                    (std::isnan(shown) && std::isnan(reading.shown)))
            << "variable " << reading.variable << " showed " << shown << ", not " << reading.shown;
    }
}

TEST_F(DeicerPressure, NeedleFollowsToken152) {
    gauge_->start();
    // 3277 * 10 is 32770, which the callback turns into 10.0. The value is set before update, the
    // step expected to bring it to the needle.
    host::variables().set(152, 3277.0 * 10);
    gauge_->update();
    EXPECT_EQ(gauge_->shown_value(&needle_->header), 10.0);
    EXPECT_EQ(gauge_->shown_value(&overlay_->header), 0.0) << "the overlay never changes";
    EXPECT_EQ(gauge_->icon_frame(&overlay_->header), 0);
}

TEST_F(DeicerPressure, Bitmaps) {
    gauge_->install();
    // Depth is left out, so each bitmap must have the default 8 bits. The overlay is 208 rows high
    // against the face's 254, so from the origin it leaves the lowest 46 rows uncovered.
    conformance::expect_bitmaps(gauge_->module().resources(),
                                {{1000, 208, 254}, {2000, 208, 208}, {3000, 120, 21}});
    conformance::expect_black_corners(gauge_->module().resources(), 1000);
    conformance::expect_black_corners(gauge_->module().resources(), 2000);
    conformance::expect_black_corners(gauge_->module().resources(), 3000);
    EXPECT_EQ(gauge_->face_size().width, 208);
    EXPECT_EQ(gauge_->face_size().height, 254);
}

}  // namespace
