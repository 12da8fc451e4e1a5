// The cylinder-head temperature gauge: a needle per engine on a pivot of its
// own, each with a table of its own (the left one running from the highest
// value down), the variable divided by 1.2 and held within 75 to 260.
#include <cmath>
#include <limits>

#include "gauges/engine/twin_needle_family.h"

namespace {

using twin_needle::TwinNeedleGauge;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const twin_needle::Member kCht = {
    .deliverable = "cht",
    .left_position = {62, 136},
    .right_position = {213, 136},
    .pivot = {5, 7},
    .needle_tip = {68, 7},
    .max_degrees_per_second = 0,
    .left_token = 146,
    .right_token = 181,
    .right_rows = {{{196, 197}, 0.0}, {{150, 136}, 200.0}, {{159, 102}, 260.0}},
    .left_rows = {{{116, 104}, 260.0}, {{125, 136}, 200.0}, {{79, 197}, 0.0}},
    .one_table = false,
    .help_id = 0xA032,
    .face = {.id = 1000, .width = 272, .height = 272},
    .dial_overlay = {.id = 2000, .width = 272, .height = 272},
    .needle = {.id = 0, .width = 75, .height = 15},
    .readings =
        {
            {.variable = -kInfinity, .shown = 75.0},
            {.variable = -0.0, .shown = 75.0},
            {.variable = 0.0, .shown = 75.0},
            {.variable = 89.9, .shown = 75.0},
            {.variable = 90.0, .shown = 75.0},  // the lower bound falls through and divides exactly
            {.variable = 180.0, .shown = 150.0},
            {.variable = 240.0, .shown = 200.0},
            {.variable = 312.0, .shown = 260.0},
            {.variable = std::nextafter(312.0, kInfinity), .shown = 260.0},
            {.variable = 400.0, .shown = 260.0},
            {.variable = kInfinity, .shown = 260.0},
            {.variable = kNaN, .shown = kNaN},
        },
    .first_probe = {.variable = 240.0, .shown = 200.0},
    .second_probe = {.variable = 180.0, .shown = 150.0},
};

INSTANTIATE_TEST_SUITE_P(Cht, TwinNeedleGauge, testing::Values(kCht),
                         [](const auto&) { return std::string("cht"); });

}  // namespace
