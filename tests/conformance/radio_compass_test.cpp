// The radio compass: face, luminous 24-bit dial, one needle bound to token 1
// that shows the standalone variable of token 86, bound at initialize and
// looked up at every call of the needle's callback.
#include <cmath>
#include <limits>

#include "host/variable_store.h"
#include "tests/conformance/conformance.h"

namespace {

using conformance::expect_header;
using host::Service;

// The token in the needle's own source_var. The tests write to it only to show that the bearing
// does not follow it.
constexpr std::uint32_t kNeedleToken = 1;
constexpr std::uint32_t kBearingToken = 86;

class RadioCompass : public testing::Test {
  protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use the three
    // element pointers without checking them. Each size is checked before entry 0 is read.
    void SetUp() override {
        gauge_ = conformance::open_gauge("radio_compass");
        ASSERT_NE(gauge_, nullptr);
        face_ = *gauge_->header().element_list;
        const auto face_children = conformance::children(*face_);
        ASSERT_EQ(face_children.size(), 1u);
        // The child comes as a plain element pointer, and the cast takes it for an icon record by
        // its place in the tree alone. The kinds themselves are compared in TreeAndRecords.
        overlay_ = reinterpret_cast<ELEMENT_ICON*>(face_children[0]);
        const auto overlay_children = conformance::children(overlay_->header);
        ASSERT_EQ(overlay_children.size(), 1u);
        needle_ = reinterpret_cast<ELEMENT_NEEDLE*>(overlay_children[0]);
    }
    // The store is shared by the tests of the process, so a bearing left in it would reach the
    // next one.
    void TearDown() override { host::variables().reset(); }

    // The standalone variable, as initialize binds it.
    const MODULE_VAR* bind_bearing_variable() {
        // Install has to come before initialize. It stays outside the recording, so the calls
        // searched below are those of initialize alone.
        gauge_->install();
        const auto calls = conformance::calls_of([&] { gauge_->initialize(); });
        for (const host::ServiceCall& call : calls) {
            if (call.service == Service::initialize_var) {
                return static_cast<const MODULE_VAR*>(call.subject);
            }
        }
        // Reached when initialize binds no variable. Tests that read through the pointer assert
        // that it is not null first.
        return nullptr;
    }

    // Calls the callback directly, without an update of the gauge, so the host's walk of the
    // elements adds no service calls of its own.
    double bearing(double needle_variable) {
        return conformance::call_value_callback(needle_->callback, needle_variable);
    }

    std::unique_ptr<host::Gauge> gauge_;
    // These three point into the tree of gauge_ and own nothing, so they are good only while it is
    // open.
    ELEMENT_HEADER* face_ = nullptr;
    ELEMENT_ICON* overlay_ = nullptr;
    ELEMENT_NEEDLE* needle_ = nullptr;
};

// The test calls neither install nor initialize, so the records are compared as they stand once
// the gauge is opened.
TEST_F(RadioCompass, TreeAndRecords) {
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
                   .position = {136, 136},
                   .pivot = {50, 10},
                   .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY,
                   .children = 0},
                  gauge, "needle_bearing");
    conformance::expect_unbound_variable(needle_->source_var, kNeedleToken, "needle_bearing");
    EXPECT_NE(needle_->callback, nullptr);
    EXPECT_EQ(needle_->reserved[0], 0u);
    EXPECT_EQ(needle_->reserved[1], 0u);
    EXPECT_EQ(needle_->reserved[2], 0u);
    // The tip lies on the pivot's row, 154 - 50 = 104 pixels to its right. Row 10 is the middle
    // one of the bitmap's 21.
    EXPECT_EQ(needle_->needle_tip.x, 154);
    EXPECT_EQ(needle_->needle_tip.y, 10);
    EXPECT_EQ(needle_->max_degrees_per_second, 0u) << "no speed limit";
    // The points lie around the needle's position (136, 136): (136, 36) is 100 pixels straight
    // above it for 0, and (36, 133) is 100 to its left for 270. The last row stops at 359, two
    // pixels left of the first, so the table does not close the circle.
    conformance::expect_table(
        *needle_, {{{136, 36}, 0.0}, {{137, 234}, 180.0}, {{36, 133}, 270.0}, {{134, 36}, 359.0}},
        "needle_bearing");
    for (std::uint32_t row = 0; row < needle_->row_count; ++row) {
        EXPECT_EQ(needle_->nonlinearity_table[row].degrees, 0.0) << "row " << row + 1;
    }
}

TEST_F(RadioCompass, InitializeBindsAStandaloneVariableOfToken86) {
    const MODULE_VAR* variable = bind_bearing_variable();
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->token, kBearingToken);
    // Addresses are compared, not tokens: a variable inside an element's record would fail here
    // even with the right token.
    EXPECT_NE(variable, &needle_->source_var) << "it belongs to no element";
    EXPECT_NE(variable, &overlay_->source_var);
}

// Every update calls the needle's callback once; the callback looks the
// variable up once, then returns its value as it is: no limit, no folding,
// no scaling, nothing kept from the call before.
TEST_F(RadioCompass, CallbackLooksUpToken86AtEveryCall) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const MODULE_VAR* variable = bind_bearing_variable();
    ASSERT_NE(variable, nullptr);
    // The values are picked to show up a callback that changes them: folding would turn 725 into 5
    // and -10 into 350, and a limit would cut 1e300. Ordinary values follow the NaN, so one kept
    // from an earlier call would show as well.
    const double bearings[] = {0.0,   -0.0,  90.0,   359.0, 359.5,  360.0, -10.0,
                               725.0, 1e300, -1e300, kNaN,  180.25, 0.0};
    for (const double value : bearings) {
        host::variables().set(kBearingToken, value);
        const auto calls = conformance::calls_of([&] { gauge_->update(); });
        const double shown = gauge_->shown_value(&needle_->header);
        // NaN is unequal even to itself, so two NaN readings are accepted by a test of their own.
        EXPECT_TRUE(conformance::same_reading(shown, value) ||
                    (std::isnan(shown) && std::isnan(value)))
            << "token 86 at " << value << " showed " << shown;
        // The whole list is asserted before calls[1] is read, which fixes both the number of calls
        // and their order.
        ASSERT_EQ(conformance::services_of(calls),
                  (std::vector<Service>{Service::element_list_update, Service::lookup_var}))
            << "one lookup per call";
        EXPECT_EQ(calls[1].subject, variable) << "the variable bound at initialize";
    }
}

TEST_F(RadioCompass, NeedleVariableNeverChangesTheBearing) {
    bind_bearing_variable();
    // Set once, before the loop, so that token 1 is the only thing that differs between the
    // updates.
    host::variables().set(kBearingToken, 45.0);
    for (const double needle_variable : {0.0, -1.0, 270.0, 1e9}) {
        host::variables().set(kNeedleToken, needle_variable);
        gauge_->update();
        EXPECT_EQ(gauge_->shown_value(&needle_->header), 45.0) << "token 1 at " << needle_variable;
    }
}

// Called with nothing bound (outside the host's routines), the callback
// still looks its variable up before it reads it, and ignores its argument.
TEST_F(RadioCompass, CallbackIgnoresItsArgument) {
    const MODULE_VAR* variable = bind_bearing_variable();
    ASSERT_NE(variable, nullptr);
    for (const double argument : {0.0, 123.0, -7.5}) {
        double shown = 0.0;
        // One call is expected here against two in an update, because the element list is not
        // walked.
        const auto calls = conformance::calls_of([&] { shown = bearing(argument); });
        // This test puts nothing into the store, so the expected value is read from the bound
        // variable itself, after the callback has looked it up.
        EXPECT_TRUE(conformance::same_reading(shown, variable->value)) << "argument " << argument;
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].service, Service::lookup_var);
        EXPECT_EQ(calls[0].subject, variable);
    }
}

TEST_F(RadioCompass, MouseListIsATooltipOnly) {
    gauge_->install();
    conformance::expect_tooltip_only(gauge_->mouse_list(), 0xA005);
}

TEST_F(RadioCompass, Bitmaps) {
    gauge_->install();
    const ModuleHandle resources = gauge_->module().resources();
    // Each row gives id, width, height and bits per pixel. The face size checked below is that of
    // bitmap 1000.
    conformance::expect_bitmaps(resources,
                                {{1000, 272, 272, 8}, {2000, 272, 272, 24}, {3000, 165, 21, 8}});
    EXPECT_EQ(gauge_->face_size().width, 272);
    EXPECT_EQ(gauge_->face_size().height, 272);
    conformance::expect_black_corners(resources, 2000);
    conformance::expect_black_corners(resources, 3000);
}

}  // namespace
