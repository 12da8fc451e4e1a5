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
    .face = {1000, 302, 302},
    .dial_overlay = {2000, 302, 302},
    .needle = {0, 165, 21},
    .readings =
        {
            {12000.0, 12000.0},  // the bound itself passes through
            {std::nextafter(12000.0, kInfinity), 12000.0},
            {1e300, 12000.0},
            {kInfinity, 12000.0},
            {6000.0, 6000.0},
            {0.0, 0.0},
            {-0.0, -0.0},
            {-250.0, -250.0},  // no lower clamp
            {-1e300, -1e300},
            {-kInfinity, -kInfinity},
            {kNaN, kNaN},  // no bound holds: passed through
        },
    .first_probe = {6000.0, 6000.0},
    .second_probe = {9000.0, 9000.0},
};

INSTANTIATE_TEST_SUITE_P(Tachometer, TwinNeedleGauge, testing::Values(kTachometer),
                         [](const auto&) { return std::string("tachometer"); });

}  // namespace
