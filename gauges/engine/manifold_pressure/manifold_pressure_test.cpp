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
    .face = {.id = 1000, .width = 302, .height = 302},
    .dial_overlay = {.id = 2000, .width = 302, .height = 302},
    .needle = {.id = 0, .width = 165, .height = 21},
    .readings =
        {
            {.variable = 30000.0, .shown = 30000.0},
            {.variable = std::nextafter(30000.0, kInfinity), .shown = 30000.0},
            {.variable = 65536.0, .shown = 30000.0},  // the last row's value is never shown
            {.variable = kInfinity, .shown = 30000.0},
            {.variable = 28000.0, .shown = 28000.0},
            {.variable = 0.0, .shown = 0.0},
            {.variable = -0.0, .shown = -0.0},
            {.variable = -250.0, .shown = -250.0},  // no lower clamp
            {.variable = -kInfinity, .shown = -kInfinity},
            {.variable = kNaN, .shown = kNaN},
        },
    .first_probe = {.variable = 28000.0, .shown = 28000.0},
    .second_probe = {.variable = 15000.0, .shown = 15000.0},
};

INSTANTIATE_TEST_SUITE_P(ManifoldPressure, TwinNeedleGauge, testing::Values(kManifoldPressure),
                         [](const auto&) { return std::string("manifold_pressure"); });

}  // namespace
