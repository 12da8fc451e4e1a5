// Art of the cylinder-head temperature gauge: two scales in degrees C, each
// from 0 up to 300, the left needle's marked L and the right needle's marked
// R, each placed from its own needle's table and carried on past the
// table's last row (260) at that row's rate.
#include <optional>

#include "frame/exports.h"
#include "gauges/engine/art/two_scale_dial.h"

namespace {

constexpr double kValuePerDegree = 1.0;

constexpr dial_art::Figure kFigures[] = {
    {0.0, "0"},
    {100.0, "100"},
    {200.0, "200"},
    {300.0, "300"},
};

// Normal range and the upper limit, where the needles stop.
constexpr dial_art::Marking kMarkings[] = {
    {.from = 120.0, .to = 232.0, .colour = art::paint::kRangeGreen},
    {.from = 260.0, .to = 260.0, .colour = art::paint::kRangeRed},
};

constexpr dial_art::ScaleMarks kMarks = {
    .value_per_unit = kValuePerDegree,
    .first = 0.0,
    .last = 300.0,
    .minor_step = 10.0,
    .major_step = 50.0,
    .figures = kFigures,
    .markings = kMarkings,
};

// Above and below the scales.
constexpr dial_art::Legend kLegends[] = {
    {"CYL. HEAD",
     {0.0, -96.0},
     {.font = art::Font::kSansBold, .size = 11.0, .letter_spacing = 1.5}},
    {"TEMP.", {0.0, -81.0}, {.font = art::Font::kSans, .size = 9.0, .letter_spacing = 1.5}},
    {"°C", {0.0, 93.0}, {.font = art::Font::kSansBold, .size = 12.0}},
};

// Degrees C.
constexpr engine_art::Reading kReadings[] = {
    {.name = "cold", .left = 75.0, .right = 75.0},
    {.name = "warming", .left = 120.0, .right = 140.0},
    {.name = "cruise", .left = 180.0, .right = 185.0},
    {.name = "split", .left = 170.0, .right = 210.0},
    {.name = "climb", .left = 230.0, .right = 225.0},
    {.name = "limit", .left = 260.0, .right = 260.0},
};

}  // namespace

int main(int argc, char** argv) {
    return engine_art::write_two_scale_gauge(argc, argv, Linkage, kMarks, kLegends, std::nullopt,
                                             kReadings);
}
