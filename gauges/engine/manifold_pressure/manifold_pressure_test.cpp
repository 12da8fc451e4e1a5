// The manifold pressure gauge: both engines on one dial, needles on one pivot
// and one table, the reading held at the table's middle row (30000), so the
// row for 65536 is never reached; below zero it passes through.
#include <cmath>
#include <limits>

#include "gauges/engine/twin_needle_family.h"

namespace {

using twin_needle::TwinNeedleGauge;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const twin_needle::Member kManifoldPressure = {
    .deliverable = "manifold_pressure",
    .left_position = {149, 148},
    .right_position = {149, 148},
    .pivot = {50, 10},
    .needle_tip = {159, 10},
    .max_degrees_per_second = 6,
    .left_token = 152,
    .right_token = 187,
    .right_rows = {{{57, 170}, 0.0}, {{227, 92}, 30000.0}, {{152, 243}, 65536.0}},
    .left_rows = {{{57, 170}, 0.0}, {{227, 92}, 30000.0}, {{152, 243}, 65536.0}},
    .one_table = true,
    .help_id = 0xA021,
    .face = {1000, 302, 302},
    .dial_overlay = {2000, 302, 302},
    .needle = {0, 165, 21},
    .readings =
        {
            {30000.0, 30000.0},
            {std::nextafter(30000.0, kInfinity), 30000.0},
            {65536.0, 30000.0},  // the last row's value is never shown
            {kInfinity, 30000.0},
            {28000.0, 28000.0},
            {0.0, 0.0},
            {-0.0, -0.0},
            {-250.0, -250.0},  // no lower clamp
            {-kInfinity, -kInfinity},
            {kNaN, kNaN},
        },
    .first_probe = {28000.0, 28000.0},
    .second_probe = {15000.0, 15000.0},
};

INSTANTIATE_TEST_SUITE_P(ManifoldPressure, TwinNeedleGauge, testing::Values(kManifoldPressure),
                         [](const auto&) { return std::string("manifold_pressure"); });

}  // namespace
