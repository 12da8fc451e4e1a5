// The oil temperature gauge: a needle per engine on a pivot of its own, each
// with a table of its own (the left one running from the highest value
// down), the variable divided by 98 and held within 0 to 105.
#include <cmath>
#include <limits>

#include "gauges/engine/twin_needle_family.h"

namespace {

using twin_needle::TwinNeedleGauge;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const twin_needle::Member kOilTemp = {
    .deliverable = "oil_temp",
    .left_position = {59, 133},
    .right_position = {209, 133},
    .pivot = {5, 7},
    .needle_tip = {68, 7},
    .max_degrees_per_second = 0,
    .left_token = 147,
    .right_token = 182,
    .right_rows = {{{166, 180}, -50.0}, {{151, 158}, 0.0}, {{146, 133}, 50.0}, {{156, 98}, 105.0}},
    .left_rows = {{{112, 98}, 105.0}, {{122, 133}, 50.0}, {{117, 158}, 0.0}, {{104, 178}, -50.0}},
    .one_table = false,
    .help_id = 0xA022,
    .face = {.id = 1000, .width = 272, .height = 312},
    .dial_overlay = {.id = 2000, .width = 272, .height = 272},
    .needle = {.id = 0, .width = 75, .height = 15},
    .readings =
        {
            {.variable = -1.0, .shown = 0.0},
            {.variable = -1e-300, .shown = 0.0},
            {.variable = -kInfinity, .shown = 0.0},
            {.variable = -0.0, .shown = -0.0},  // not below zero: divided, keeps its sign
            {.variable = 0.0, .shown = 0.0},
            {.variable = 49.0, .shown = 0.5},  // a division, not a multiplication by 1/98
            {.variable = 980.0, .shown = 10.0},
            {.variable = 4900.0, .shown = 50.0},
            {.variable = 9800.0, .shown = 100.0},
            {.variable = 10290.0, .shown = 105.0},
            {.variable = std::nextafter(10290.0, kInfinity), .shown = 105.0},
            {.variable = 1e9, .shown = 105.0},
            {.variable = kInfinity, .shown = 105.0},
            {.variable = kNaN, .shown = kNaN},
        },
    .first_probe = {.variable = 4900.0, .shown = 50.0},
    .second_probe = {.variable = 7350.0, .shown = 75.0},
};

INSTANTIATE_TEST_SUITE_P(OilTemp, TwinNeedleGauge, testing::Values(kOilTemp),
                         [](const auto&) { return std::string("oil_temp"); });

}  // namespace
