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
    {20.0, 25.5, art::paint::kRangeGreen},
    {27.0, 27.0, art::paint::kRangeRed},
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
    {"stopped", 0.0, 0.0}, {"idle", 6.0, 6.5},       {"cruise", 23.0, 23.0},
    {"split", 20.5, 22.5}, {"take_off", 27.0, 26.5}, {"limit", 45.0, 42.0},
};

}  // namespace

int main(int argc, char** argv) {
    return engine_art::write_round_gauge(argc, argv, Linkage, kMarks, kLegends, kReadings);
}
