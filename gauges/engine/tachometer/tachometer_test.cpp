// The tachometer: both engines' speed on one dial, needles on one pivot and
// one table, the reading held at 12000 above and passed through below zero.
#include <cmath>
#include <limits>

#include "gauges/engine/twin_needle_family.h"

namespace {

using twin_needle::TwinNeedleGauge;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const twin_needle::Member kTachometer = {
    .deliverable = "tachometer",
    .left_position = {149, 148},
    .right_position = {149, 148},
    .pivot = {50, 10},
    .needle_tip = {159, 10},
    .max_degrees_per_second = 6,
    .left_token = 135,
    .right_token = 170,
    .right_rows = {{{119, 238}, 0.0}, {{62, 112}, 6000.0}, {{206, 71}, 12000.0}},
    .left_rows = {{{119, 238}, 0.0}, {{62, 112}, 6000.0}, {{206, 71}, 12000.0}},
    .one_table = true,
    .help_id = 0xA020,
    .face = {.id = 1000, .width = 302, .height = 302},
    .dial_overlay = {.id = 2000, .width = 302, .height = 302},
    .needle = {.id = 0, .width = 165, .height = 21},
    .readings =
        {
            {.variable = 12000.0, .shown = 12000.0},  // the bound itself passes through
            {.variable = std::nextafter(12000.0, kInfinity), .shown = 12000.0},
            {.variable = 1e300, .shown = 12000.0},
            {.variable = kInfinity, .shown = 12000.0},
            {.variable = 6000.0, .shown = 6000.0},
            {.variable = 0.0, .shown = 0.0},
            {.variable = -0.0, .shown = -0.0},
            {.variable = -250.0, .shown = -250.0},  // no lower clamp
            {.variable = -1e300, .shown = -1e300},
            {.variable = -kInfinity, .shown = -kInfinity},
            {.variable = kNaN, .shown = kNaN},  // no bound holds: passed through
        },
    .first_probe = {.variable = 6000.0, .shown = 6000.0},
    .second_probe = {.variable = 9000.0, .shown = 9000.0},
};

INSTANTIATE_TEST_SUITE_P(Tachometer, TwinNeedleGauge, testing::Values(kTachometer),
                         [](const auto&) { return std::string("tachometer"); });

}  // namespace
