// The dual tachometer: each engine's needle reads its variable times its
// engine's scale variable over 65536, held within 0 to 4500.
#include <cmath>
#include <limits>

#include "gauges/dual_engine/dual_engine_family.h"

namespace {

using host::Service;

struct Engine {
    const char* name;
    std::uint32_t rpm_token;
    std::uint32_t scale_token;
};
// These two objects also serve as identities: needle_of tells the engines apart by address.
constexpr Engine kEngine1 = {.name = "engine 1", .rpm_token = 136, .scale_token = 154};
constexpr Engine kEngine2 = {.name = "engine 2", .rpm_token = 171, .scale_token = 189};

class DualRpmGauge : public dual_engine::DualEngineGauge {
  protected:
    void SetUp() override { open("dual_rpm_gauge"); }

    // Compares addresses, not tokens, so pass kEngine1 or kEngine2 itself. A copy of kEngine1
    // would select engine 2's needle.
    ELEMENT_NEEDLE* needle_of(const Engine& engine) const {
        return &engine == &kEngine1 ? tree_.needle_engine1 : tree_.needle_engine2;
    }

    // What the engine's needle shows through the host.
    double reading(const Engine& engine, double v, double scale) {
        // Both variables are set before the update, because the callback looks up the scale while
        // it computes the reading. The calling test must have started the gauge.
        host::variables().set(engine.rpm_token, v);
        host::variables().set(engine.scale_token, scale);
        gauge_->update();
        return gauge_->shown_value(&needle_of(engine)->header);
    }
};

TEST_F(DualRpmGauge, TreeAndRecords) {
    expect_tree(kEngine1.rpm_token, kEngine2.rpm_token,
                {{{121, 278}, 0.0},
                 {{54, 235}, 500.0},
                 {{31, 160}, 1000.0},
                 {{112, 39}, 2000.0},
                 {{256, 84}, 3000.0},
                 {{278, 159}, 3500.0},
                 {{252, 235}, 4000.0},
                 {{185, 278}, 4500.0}});
}

TEST_F(DualRpmGauge, MouseListHasNoTooltipAndNoClickArea) {
    gauge_->install();
    conformance::expect_tooltip_only(gauge_->mouse_list(), 0);
}

TEST_F(DualRpmGauge, Bitmaps) {
    expect_bitmaps();
}

// One input pair and the reading expected for it; a NaN in reading means the needle's value must
// be NaN too.
struct Case {
    double v;
    double scale;
    double reading;
};

// Rows lie on and just past each limit: nextafter gives the smallest double above 4500, and
// -1e-300 is still below 0 after scaling, so it is held to 0. Infinity times a scale of 0 is NaN,
// which passes both limits.
std::vector<Case> cases() {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    return {
        // No scale: every speed reads 0.
        {.v = 3000.0, .scale = 0.0, .reading = 0.0},
        {.v = -3000.0, .scale = 0.0, .reading = 0.0},
        {.v = 1e300, .scale = 0.0, .reading = 0.0},
        // The scale of one: the speed itself.
        {.v = 3000.0, .scale = 65536.0, .reading = 3000.0},
        {.v = 1234.5678, .scale = 65536.0, .reading = 1234.5678},
        {.v = 4500.0, .scale = 65536.0, .reading = 4500.0},
        {.v = std::nextafter(4500.0, 5000.0), .scale = 65536.0, .reading = 4500.0},
        {.v = 100000.0, .scale = 65536.0, .reading = 4500.0},
        {.v = -1.0, .scale = 65536.0, .reading = 0.0},
        {.v = -1e-300, .scale = 65536.0, .reading = 0.0},
        {.v = 6000.0, .scale = 32768.0, .reading = 3000.0},
        // Two negatives make a positive product.
        {.v = -3000.0, .scale = -65536.0, .reading = 3000.0},
        {.v = -6000.0, .scale = -32768.0, .reading = 3000.0},
        {.v = 3000.0, .scale = -65536.0, .reading = 0.0},
        {.v = kInfinity, .scale = 65536.0, .reading = 4500.0},
        // Neither limit holds.
        {.v = kInfinity, .scale = 0.0, .reading = kNaN},
        {.v = kNaN, .scale = 65536.0, .reading = kNaN},
        {.v = 2500.0, .scale = kNaN, .reading = kNaN},
    };
}

TEST_F(DualRpmGauge, CallbackScalesByItsEnginesVariableAndHoldsTheReading) {
    gauge_->start();
    // Iterates over pointers to the two constants, since needle_of depends on their addresses.
    for (const Engine* engine : {&kEngine1, &kEngine2}) {
        const Engine& other = engine == &kEngine1 ? kEngine2 : kEngine1;
        // The other engine keeps these values through all the rows. A callback that took the wrong
        // scale would read about 565, not 3000, for v 3000 and scale 65536.
        host::variables().set(other.rpm_token, 2000.0);
        host::variables().set(other.scale_token, 12345.0);
        for (const Case& c : cases()) {
            const double shown = reading(*engine, c.v, c.scale);
            // NaN never equals itself, hence the separate isnan test. The == also accepts negative
            // zero as 0, which is the product for v -3000 and scale 0.
            EXPECT_TRUE(shown == c.reading || (std::isnan(shown) && std::isnan(c.reading)))
                << engine->name << ": v " << c.v << ", scale " << c.scale << " read " << shown
                << ", not " << c.reading;
        }
    }
}

// The product is formed as (s x 0.25) x (v / 16384); both factors are
// powers of two, so it equals s x v / 65536 to the last bit.
TEST_F(DualRpmGauge, ReadingIsTheProductOver65536ToTheLastBit) {
    gauge_->start();
    struct ScaledSpeed {
        double v;
        double scale;
    };
    // The products, about 1068.1, 4.5 and 1944.3, all lie inside 0 to 4500, so neither limit
    // replaces the bits being compared.
    const ScaledSpeed cases[] = {{.v = 1000.0, .scale = 70000.0},
                                 {.v = 3.0, .scale = 98304.0},
                                 {.v = 2345.678, .scale = 54321.5}};
    for (const auto& [v, s] : cases) {
        const double shown = reading(kEngine1, v, s);
        EXPECT_TRUE(conformance::same_reading(shown, s * v / 65536.0))
            << "v " << v << ", scale " << s << " read " << shown;
    }
}

TEST_F(DualRpmGauge, CallbackLooksUpItsOwnEnginesScale) {
    // The variables come in the order of the gauge's bind_at_install list, engine 1 first. The
    // size is asserted before bound is indexed.
    const std::vector<const MODULE_VAR*> bound = bind_standalone_variables();
    ASSERT_EQ(bound.size(), 2u);
    const struct {
        const Engine* engine;
        const MODULE_VAR* scale;
    } expected[] = {{&kEngine1, bound[0]}, {&kEngine2, bound[1]}};
    for (const auto& row : expected) {
        SCOPED_TRACE(row.engine->name);
        EXPECT_EQ(row.scale->token, row.engine->scale_token);
        // Calls the callback directly, without an update, so the recorded calls are its own.
        const auto calls = conformance::calls_of(
            [&] { conformance::call_value_callback(needle_of(*row.engine)->callback, 3000.0); });
        // Exactly one lookup is required, and the assertion ends the test before calls[0] could be
        // read from an empty list.
        ASSERT_EQ(conformance::services_of(calls), std::vector<Service>{Service::lookup_var});
        // Compares pointers: the lookup must use the very record bound at install, not another
        // with the same token.
        EXPECT_EQ(calls[0].subject, row.scale);
    }
}

}  // namespace
