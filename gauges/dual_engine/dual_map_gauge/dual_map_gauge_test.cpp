// The dual manifold-pressure gauge: each engine's needle reads its variable in
// thousandths, corrected at or above 3000 on its engine's speed variable by
// its correction variable, held within 10 to 60.
#include <cmath>
#include <limits>

#include "gauges/dual_engine/dual_engine_family.h"

namespace {

using host::Service;

struct Engine {
    const char* name;
    std::uint32_t pressure_token;
    std::uint32_t correction_token;
    std::uint32_t rpm_token;
};
constexpr Engine kEngine1 = {
    .name = "engine 1", .pressure_token = 152, .correction_token = 128, .rpm_token = 136};
constexpr Engine kEngine2 = {
    .name = "engine 2", .pressure_token = 187, .correction_token = 163, .rpm_token = 171};

class DualMapGauge : public dual_engine::DualEngineGauge {
  protected:
    void SetUp() override { open("dual_map_gauge"); }

    ELEMENT_NEEDLE* needle_of(const Engine& engine) const {
        return &engine == &kEngine1 ? tree_.needle_engine1 : tree_.needle_engine2;
    }
};

TEST_F(DualMapGauge, TreeAndRecords) {
    expect_tree(kEngine1.pressure_token, kEngine2.pressure_token,
                {{{37, 190}, 10.0},
                 {{56, 82}, 20.0},
                 {{155, 31}, 30.0},
                 {{255, 81}, 40.0},
                 {{275, 188}, 50.0},
                 {{201, 270}, 60.0},
                 {{91, 260}, 70.0},
                 {{51, 221}, 75.0}});
}

TEST_F(DualMapGauge, MouseListHasNoTooltipAndNoClickArea) {
    gauge_->install();
    conformance::expect_tooltip_only(gauge_->mouse_list(), 0);
}

TEST_F(DualMapGauge, Bitmaps) {
    expect_bitmaps();
}

// The reading by the gauge's own operations, for rows whose exact bits
// depend on their order.
double corrected(double v, double correction) {
    return (v * 0.001) * (1.0 + correction * 0.00025);
}

struct Case {
    double v;
    double correction;
    double rpm;
    double reading;
};

std::vector<Case> cases() {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double just_below_gate = std::nextafter(3000.0, 0.0);
    return {
        // Gate closed: no correction.
        {.v = 30000.0, .correction = 1000.0, .rpm = just_below_gate, .reading = 30.0},
        // Gate at 3000 opens: factor 1.25.
        {.v = 30000.0, .correction = 1000.0, .rpm = 3000.0, .reading = 37.5},
        {.v = 30000.0, .correction = 1000.0, .rpm = 4500.0, .reading = 37.5},
        {.v = 30000.0, .correction = 1000.0, .rpm = -3000.0, .reading = 30.0},
        // A speed that is no number keeps the gate closed.
        {.v = 30000.0, .correction = 1000.0, .rpm = kNaN, .reading = 30.0},
        // Factor 0: every pressure reads 10.
        {.v = 50000.0, .correction = -4000.0, .rpm = 3000.0, .reading = 10.0},
        {.v = 65536.0, .correction = -4000.0, .rpm = 3000.0, .reading = 10.0},
        {.v = 0.0, .correction = 0.0, .rpm = 0.0, .reading = 10.0},
        {.v = 9999.0, .correction = 0.0, .rpm = 0.0, .reading = 10.0},
        {.v = 10000.0, .correction = 0.0, .rpm = 0.0, .reading = 10.0},
        {.v = 10001.0, .correction = 0.0, .rpm = 0.0, .reading = 10001.0 * 0.001},
        // Gate closed, above 60.
        {.v = 65536.0, .correction = 1000.0, .rpm = 2999.0, .reading = 60.0},
        {.v = 60000.0, .correction = 0.0, .rpm = 0.0, .reading = 60.0},
        {.v = -30000.0, .correction = 0.0, .rpm = 0.0, .reading = 10.0},
        {.v = kInfinity, .correction = 0.0, .rpm = 0.0, .reading = 60.0},
        {.v = -kInfinity, .correction = 0.0, .rpm = 0.0, .reading = 10.0},
        // Rows where another order of the same operations gives other bits.
        {.v = 33333.0, .correction = 555.0, .rpm = 3100.0, .reading = corrected(33333.0, 555.0)},
        {.v = 12345.0, .correction = 777.0, .rpm = 3000.0, .reading = corrected(12345.0, 777.0)},
        {.v = 41234.0, .correction = 777.0, .rpm = 3000.0, .reading = corrected(41234.0, 777.0)},
        {.v = 41234.0, .correction = 123.0, .rpm = 2999.0, .reading = 41234.0 * 0.001},
        {.v = 40000.0, .correction = 1000.0, .rpm = 3000.0, .reading = 50.0},
        // Corrected above 60.
        {.v = 40000.0, .correction = 2400.0, .rpm = 3000.0, .reading = 60.0},
        // Neither limit holds.
        {.v = kNaN, .correction = 0.0, .rpm = 0.0, .reading = kNaN},
        {.v = 30000.0, .correction = kNaN, .rpm = 3000.0, .reading = kNaN},
    };
}

// Each engine's needle through the host against the table, with the other
// engine's variables set to values that would change every reading.
TEST_F(DualMapGauge, CallbackCorrectsAtTheSpeedGateAndHoldsTheReading) {
    gauge_->start();
    for (const Engine* engine : {&kEngine1, &kEngine2}) {
        const Engine& other = engine == &kEngine1 ? kEngine2 : kEngine1;
        host::variables().set(other.pressure_token, 45000.0);
        host::variables().set(other.correction_token, -4000.0);
        host::variables().set(other.rpm_token, 5000.0);
        for (const Case& c : cases()) {
            host::variables().set(engine->pressure_token, c.v);
            host::variables().set(engine->correction_token, c.correction);
            host::variables().set(engine->rpm_token, c.rpm);
            gauge_->update();
            const double reading = gauge_->shown_value(&needle_of(*engine)->header);
            EXPECT_TRUE(conformance::same_reading(reading, c.reading) ||
                        (std::isnan(reading) && std::isnan(c.reading)))
                << engine->name << ": v " << c.v << ", correction " << c.correction << ", rpm "
                << c.rpm << " read " << reading << ", not " << c.reading;
        }
    }
}

// The correction, then the speed, of the callback's own engine: the very
// variables install bound.
TEST_F(DualMapGauge, CallbackLooksUpItsOwnEnginesVariables) {
    const std::vector<const MODULE_VAR*> bound = bind_standalone_variables();
    ASSERT_EQ(bound.size(), 4u);
    const struct {
        const Engine* engine;
        const MODULE_VAR* correction;
        const MODULE_VAR* rpm;
    } expected[] = {{.engine = &kEngine1, .correction = bound[0], .rpm = bound[1]},
                    {.engine = &kEngine2, .correction = bound[2], .rpm = bound[3]}};
    for (const auto& row : expected) {
        SCOPED_TRACE(row.engine->name);
        EXPECT_EQ(row.correction->token, row.engine->correction_token);
        EXPECT_EQ(row.rpm->token, row.engine->rpm_token);
        const auto calls = conformance::calls_of(
            [&] { conformance::call_value_callback(needle_of(*row.engine)->callback, 30000.0); });
        ASSERT_EQ(conformance::services_of(calls),
                  (std::vector<Service>{Service::lookup_var, Service::lookup_var}));
        EXPECT_EQ(calls[0].subject, row.correction);
        EXPECT_EQ(calls[1].subject, row.rpm);
    }
}

}  // namespace
