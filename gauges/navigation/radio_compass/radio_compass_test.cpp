// The radio compass: face, luminous 24-bit dial, one needle bound to token 1
// that shows the standalone variable of token 86, bound at initialize and
// looked up at every call of the needle's callback.
#include <limits>

#include "host/variables/variable_store.h"
#include "tests/conformance/one_needle_gauge.h"

namespace {

using host::Service;

constexpr std::uint32_t kNeedleToken = 1;
constexpr std::uint32_t kBearingToken = 86;

class RadioCompass : public one_needle::OneNeedleGauge {
  protected:
    void SetUp() override { open("radio_compass"); }

    // The standalone variable, as initialize binds it.
    const MODULE_VAR* bind_bearing_variable() {
        gauge_->install();
        const auto calls = conformance::calls_of([&] { gauge_->initialize(); });
        for (const host::ServiceCall& call : calls) {
            if (call.service == Service::initialize_var) {
                return static_cast<const MODULE_VAR*>(call.subject);
            }
        }
        return nullptr;
    }

    double bearing(double needle_variable) {
        return conformance::call_value_callback(needle_->callback, needle_variable);
    }
};

// The needle has no speed limit (0).
TEST_F(RadioCompass, TreeAndRecords) {
    expect_tree(
        {.bitmap_id = 3000,
         .position = {136, 136},
         .pivot = {50, 10},
         .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY,
         .children = 0,
         .token = kNeedleToken,
         .callback = true,
         .needle_tip = {154, 10},
         .max_degrees_per_second = 0,
         .rows = {{{136, 36}, 0.0}, {{137, 234}, 180.0}, {{36, 133}, 270.0}, {{134, 36}, 359.0}}},
        "needle_bearing");
}

TEST_F(RadioCompass, InitializeBindsAStandaloneVariableOfToken86) {
    const MODULE_VAR* variable = bind_bearing_variable();
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->token, kBearingToken);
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
    const double bearings[] = {0.0,   -0.0,  90.0,   359.0, 359.5,  360.0, -10.0,
                               725.0, 1e300, -1e300, kNaN,  180.25, 0.0};
    for (const double value : bearings) {
        host::variables().set(kBearingToken, value);
        const auto calls = conformance::calls_of([&] { gauge_->update(); });
        const double shown = gauge_->shown_value(&needle_->header);
        EXPECT_TRUE(conformance::same_reading_or_both_nan(shown, value))
            << "token 86 at " << value << " showed " << shown;
        ASSERT_EQ(conformance::services_of(calls),
                  (std::vector<Service>{Service::element_list_update, Service::lookup_var}))
            << "one lookup per call";
        EXPECT_EQ(calls[1].subject, variable) << "the variable bound at initialize";
    }
}

TEST_F(RadioCompass, NeedleVariableNeverChangesTheBearing) {
    bind_bearing_variable();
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
        const auto calls = conformance::calls_of([&] { shown = bearing(argument); });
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
    conformance::expect_bitmaps(resources,
                                {{.id = 1000, .width = 272, .height = 272, .bits_per_pixel = 8},
                                 {.id = 2000, .width = 272, .height = 272, .bits_per_pixel = 24},
                                 {.id = 3000, .width = 165, .height = 21, .bits_per_pixel = 8}});
    EXPECT_EQ(gauge_->face_size().width, 272);
    EXPECT_EQ(gauge_->face_size().height, 272);
    conformance::expect_black_corners(resources, 2000);
    conformance::expect_black_corners(resources, 3000);
}

}  // namespace
