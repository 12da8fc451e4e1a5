// Art of the oil temperature gauge: two scales in degrees C, each from 50
// below zero up to 150, the left needle's marked L and the right needle's
// marked R, each placed from its own needle's table and carried on past the
// table's last row (105) at that row's rate; a name plate below the dial.
#include "frame/exports.h"
#include "gauges/engine/art/two_scale_dial.h"

namespace {

constexpr double kValuePerDegree = 1.0;

constexpr dial_art::Figure kFigures[] = {
    {-50.0, "-50"}, {0.0, "0"}, {50.0, "50"}, {100.0, "100"}, {150.0, "150"},
};

// Normal range and the upper limit.
constexpr dial_art::Marking kMarkings[] = {
    {.from = 60.0, .to = 75.0, .colour = art::paint::kRangeGreen},
    {.from = 100.0, .to = 100.0, .colour = art::paint::kRangeRed},
};

constexpr dial_art::ScaleMarks kMarks = {
    .value_per_unit = kValuePerDegree,
    .first = -50.0,
    .last = 150.0,
    .minor_step = 10.0,
    .major_step = 50.0,
    .figures = kFigures,
    .markings = kMarkings,
};

// Above and below the scales.
constexpr dial_art::Legend kLegends[] = {
    {"OIL", {0.0, -94.0}, {.font = art::Font::kSansBold, .size = 13.0, .letter_spacing = 2.0}},
    {"TEMP.", {0.0, -79.0}, {.font = art::Font::kSans, .size = 9.0, .letter_spacing = 1.5}},
    {"°C", {0.0, 76.0}, {.font = art::Font::kSansBold, .size = 12.0}},
};

constexpr engine_art::NamePlate kPlate = {.text = "OIL TEMPERATURE", .height = 40.0};

// Degrees C.
constexpr engine_art::Reading kReadings[] = {
    {.name = "cold", .left = 0.0, .right = 0.0},
    {.name = "warming", .left = 30.0, .right = 40.0},
    {.name = "cruise", .left = 70.0, .right = 70.0},
    {.name = "split", .left = 65.0, .right = 80.0},
    {.name = "hot", .left = 100.0, .right = 95.0},
    {.name = "limit", .left = 105.0, .right = 105.0},
};

}  // namespace

int main(int argc, char** argv) {
    return engine_art::write_two_scale_gauge(argc, argv, Linkage, kMarks, kLegends, kPlate,
                                             kReadings);
}
