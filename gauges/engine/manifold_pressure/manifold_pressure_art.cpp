// Art of the manifold pressure gauge: a round dial marked 10 to 75 inches of
// mercury read by both engines' needles, the right engine's lettered R and
// the left's L. The scale is placed from the needles' own table, where 1000
// stands for one inch; it goes on past the table's last row at that row's
// rate up to 75, further than the needles ever turn (they stop at 30).
#include "frame/exports.h"
#include "gauges/engine/art/round_dial.h"

namespace {

constexpr double kValuePerInch = 1000.0;

constexpr dial_art::Figure kFigures[] = {
    {10.0, "10"}, {20.0, "20"}, {30.0, "30"}, {40.0, "40"},
    {50.0, "50"}, {60.0, "60"}, {70.0, "70"},
};

// Cruising range and take-off limit.
constexpr dial_art::Marking kMarkings[] = {
    {.from = 24.0, .to = 30.0, .colour = art::paint::kRangeGreen},
    {.from = 48.0, .to = 48.0, .colour = art::paint::kRangeRed},
};

constexpr dial_art::ScaleMarks kMarks = {
    .value_per_unit = kValuePerInch,
    .first = 10.0,
    .last = 75.0,
    .minor_step = 1.0,
    .major_step = 5.0,
    .figures = kFigures,
    .markings = kMarkings,
};

// Left of the hub, in the gap between 75 and 10, where the needles turn
// only for readings below zero.
constexpr dial_art::Legend kLegends[] = {
    {"MANIFOLD",
     {-46.0, 38.0},
     {.font = art::Font::kSansBold, .size = 12.0, .letter_spacing = 1.5}},
    {"PRESSURE",
     {-46.0, 54.0},
     {.font = art::Font::kSansBold, .size = 12.0, .letter_spacing = 1.5}},
    {"IN. HG.", {-60.0, 71.0}, {.font = art::Font::kSans, .size = 9.5, .letter_spacing = 1.0}},
};

// Inches of mercury.
constexpr engine_art::Reading kReadings[] = {
    {.name = "stopped", .left = 29.9, .right = 29.9},
    {.name = "idle", .left = 14.0, .right = 15.0},
    {.name = "cruise", .left = 28.0, .right = 28.0},
    {.name = "split", .left = 24.5, .right = 27.0},
    {.name = "low", .left = 10.0, .right = 12.0},
    {.name = "limit", .left = 30.0, .right = 30.0},
};

}  // namespace

int main(int argc, char** argv) {
    return engine_art::write_round_gauge(argc, argv, Linkage, kMarks, kLegends, kReadings);
}
