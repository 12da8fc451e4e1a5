// The oil pressure gauge: both engines on one dial, needles on one pivot and
// one table, twice the variable held within 0 to 59578.
#include <cmath>
#include <limits>

#include "gauges/engine/twin_needle_family.h"

namespace {

using twin_needle::TwinNeedleGauge;

// Also the direction given to std::nextafter below, which yields the smallest double above 29789,
// the first value that must be clamped.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A NaN compares false with both bounds, so it reaches the doubling and stays NaN.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Given in the order of the gauge's own table, lowest value first. The figures on the dial follow
// from the last row: 59578 stands for 200, so 17873 lies at 60 and 29789 at 100.
const std::vector<conformance::Row> kRows = {
    {{99, 228}, 0.0},     {{65, 104}, 17873.0},  {{123, 57}, 26810.0},
    {{148, 53}, 29789.0}, {{201, 228}, 59578.0},
};

// The second probe doubles to 29789, well inside the range, so neither probe is clamped and the
// needles can be told apart.
const twin_needle::Member kOilPressure = {
    .deliverable = "oil_pressure",
    .left_position = {149, 148},
    .right_position = {149, 148},
    .pivot = {50, 10},
    .needle_tip = {159, 10},
    .max_degrees_per_second = 6,
    .left_token = 148,
    .right_token = 183,
    .right_rows = kRows,
    .left_rows = kRows,
    .one_table = true,
    .help_id = 0xA023,
    .face = {.id = 1000, .width = 302, .height = 302},
    .dial_overlay = {.id = 2000, .width = 302, .height = 302},
    .needle = {.id = 0, .width = 165, .height = 21},
    .readings =
        {
            {.variable = -1.0, .shown = 0.0},
            {.variable = -kInfinity, .shown = 0.0},
            // Not below zero: doubled, keeps its sign.
            {.variable = -0.0, .shown = -0.0},
            {.variable = 0.0, .shown = 0.0},
            {.variable = 0.25, .shown = 0.5},
            {.variable = 100.0, .shown = 200.0},
            {.variable = 8936.5, .shown = 17873.0},
            // The upper bound falls through and doubles exactly.
            {.variable = 29789.0, .shown = 59578.0},
            {.variable = std::nextafter(29789.0, kInfinity), .shown = 59578.0},
            {.variable = 1e300, .shown = 59578.0},
            {.variable = kInfinity, .shown = 59578.0},
            {.variable = kNaN, .shown = kNaN},
        },
    .first_probe = {.variable = 100.0, .shown = 200.0},
    .second_probe = {.variable = 14894.5, .shown = 29789.0},
};

// The lambda's string ends each test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(OilPressure, TwinNeedleGauge, testing::Values(kOilPressure),
                         [](const auto&) { return std::string("oil_pressure"); });

}  // namespace
