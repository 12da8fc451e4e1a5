// Art of the tachometer: a round dial marked R.P.M. 0 to 45 (hundreds) read
// by both engines' needles, the right engine's lettered R and the left's L.
// The scale is placed from the needles' own table, where 12000 stands for
// 4500 rpm.
#include "frame/exports.h"
#include "gauges/engine/art/round_dial.h"

namespace {

// Hundreds of rpm on the dial; 45 is the needles' 12000.
constexpr double kValuePerHundredRpm = 12000.0 / 45.0;

constexpr dial_art::Figure kFigures[] = {
    {0.0, "0"},   {5.0, "5"},   {10.0, "10"}, {15.0, "15"}, {20.0, "20"},
    {25.0, "25"}, {30.0, "30"}, {35.0, "35"}, {40.0, "40"}, {45.0, "45"},
};

// Cruising range and take-off limit of the engines.
constexpr dial_art::Marking kMarkings[] = {
    {.from = 20.0, .to = 25.5, .colour = art::paint::kRangeGreen},
    {.from = 27.0, .to = 27.0, .colour = art::paint::kRangeRed},
};

constexpr dial_art::ScaleMarks kMarks = {
    .value_per_unit = kValuePerHundredRpm,
    .first = 0.0,
    .last = 45.0,
    .minor_step = 1.0,
    .major_step = 5.0,
    .figures = kFigures,
    .markings = kMarkings,
};

// In the quarter the needles never sweep, below and right of the hub.
constexpr dial_art::Legend kLegends[] = {
    {"R.P.M.", {40.0, 26.0}, {.font = art::Font::kSansBold, .size = 15.0, .letter_spacing = 1.5}},
    {"X 100", {40.0, 44.0}, {.font = art::Font::kSans, .size = 10.0, .letter_spacing = 1.0}},
    {"TACHOMETER", {34.0, 68.0}, {.font = art::Font::kSans, .size = 8.0, .letter_spacing = 1.5}},
};

// Hundreds of rpm.
constexpr engine_art::Reading kReadings[] = {
    {.name = "stopped", .left = 0.0, .right = 0.0},
    {.name = "idle", .left = 6.0, .right = 6.5},
    {.name = "cruise", .left = 23.0, .right = 23.0},
    {.name = "split", .left = 20.5, .right = 22.5},
    {.name = "take_off", .left = 27.0, .right = 26.5},
    {.name = "limit", .left = 45.0, .right = 42.0},
};

}  // namespace

int main(int argc, char** argv) {
    return engine_art::write_round_gauge(argc, argv, Linkage, kMarks, kLegends, kReadings);
}
