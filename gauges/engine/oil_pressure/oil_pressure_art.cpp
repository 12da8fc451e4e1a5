// Art of the oil pressure gauge: a round dial marked 0 to 200 pounds per
// square inch read by both engines' needles, the right engine's lettered R
// and the left's L. The scale is placed from the needles' own table, whose
// last row, 59578, stands for 200.
#include "frame/exports.h"
#include "gauges/engine/art/round_dial.h"

namespace {

constexpr double kValuePerPsi = 59578.0 / 200.0;

constexpr dial_art::Figure kFigures[] = {
    {0.0, "0"},     {20.0, "20"},   {40.0, "40"},   {60.0, "60"},   {80.0, "80"},   {100.0, "100"},
    {120.0, "120"}, {140.0, "140"}, {160.0, "160"}, {180.0, "180"}, {200.0, "200"},
};

// Normal range between the low and high limits.
constexpr dial_art::Marking kMarkings[] = {
    {.from = 75.0, .to = 90.0, .colour = art::paint::kRangeGreen},
    {.from = 55.0, .to = 55.0, .colour = art::paint::kRangeRed},
    {.from = 100.0, .to = 100.0, .colour = art::paint::kRangeRed},
};

constexpr dial_art::ScaleMarks kMarks = {
    .value_per_unit = kValuePerPsi,
    .first = 0.0,
    .last = 200.0,
    .minor_step = 5.0,
    .major_step = 20.0,
    .figures = kFigures,
    .markings = kMarkings,
};

// Under the hub, in the gap between 200 and 0.
constexpr dial_art::Legend kLegends[] = {
    {"OIL", {0.0, 36.0}, {.font = art::Font::kSansBold, .size = 14.0, .letter_spacing = 2.0}},
    {"LBS. PER SQ. IN.",
     {0.0, 56.0},
     {.font = art::Font::kSans, .size = 8.5, .letter_spacing = 0.5}},
};

// Pounds per square inch.
constexpr engine_art::Reading kReadings[] = {
    {.name = "stopped", .left = 0.0, .right = 0.0},
    {.name = "idle", .left = 45.0, .right = 50.0},
    {.name = "cruise", .left = 80.0, .right = 80.0},
    {.name = "split", .left = 75.0, .right = 85.0},
    {.name = "high", .left = 100.0, .right = 95.0},
    {.name = "limit", .left = 200.0, .right = 200.0},
};

}  // namespace

int main(int argc, char** argv) {
    return engine_art::write_round_gauge(argc, argv, Linkage, kMarks, kLegends, kReadings);
}
