// The oil pressure gauge: both engines on one dial, needles on one pivot and
// one table, twice the variable held within 0 to 59578.
#include <cmath>
#include <limits>

#include "gauges/engine/twin_needle_family.h"

namespace {

using twin_needle::TwinNeedleGauge;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const std::vector<conformance::Row> kRows = {
    {{99, 228}, 0.0},     {{65, 104}, 17873.0},  {{123, 57}, 26810.0},
    {{148, 53}, 29789.0}, {{201, 228}, 59578.0},
};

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
    .face = {1000, 302, 302},
    .dial_overlay = {2000, 302, 302},
    .needle = {0, 165, 21},
    .readings =
        {
            {-1.0, 0.0},
            {-kInfinity, 0.0},
            {-0.0, -0.0},  // not below zero: doubled, keeps its sign
            {0.0, 0.0},
            {0.25, 0.5},
            {100.0, 200.0},
            {8936.5, 17873.0},
            {29789.0, 59578.0},  // the upper bound falls through and doubles exactly
            {std::nextafter(29789.0, kInfinity), 59578.0},
            {1e300, 59578.0},
            {kInfinity, 59578.0},
            {kNaN, kNaN},
        },
    .first_probe = {100.0, 200.0},
    .second_probe = {14894.5, 29789.0},
};

INSTANTIATE_TEST_SUITE_P(OilPressure, TwinNeedleGauge, testing::Values(kOilPressure),
                         [](const auto&) { return std::string("oil_pressure"); });

}  // namespace
