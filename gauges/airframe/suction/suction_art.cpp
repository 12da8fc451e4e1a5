// Art of the suction gauge: the bezelled dial printed 0 to 10 inches of
// mercury (face), the dial alone (luminous overlay) and the needle. The
// scale is placed from the needle's own table, read from the module's
// records.
#include "art/toolkit/art.h"
#include "art/toolkit/one_needle_gauge.h"
#include "frame/exports.h"

namespace {

// Inches of mercury, 0 to 10.
constexpr dial_art::Figure kFigures[] = {{0.0, "0"}, {2.0, "2"}, {4.0, "4"},
                                         {6.0, "6"}, {8.0, "8"}, {10.0, "10"}};

// The normal range.
constexpr dial_art::Marking kMarkings[] = {
    {.from = 3.75, .to = 4.25, .colour = art::paint::kRangeGreen}};

// Below and right of the hub, where the needle never sweeps.
constexpr art::TextStyle kUnits = {.font = art::Font::kSans, .size = 7.5, .letter_spacing = 0.5};
constexpr dial_art::Legend kLegends[] = {
    {"SUCTION", {22.0, 34.0}, {.font = art::Font::kSansBold, .size = 12.0, .letter_spacing = 1.5}},
    {"INCHES OF", {22.0, 50.0}, kUnits},
    {"MERCURY", {22.0, 60.0}, kUnits},
};

constexpr dial_art::OneNeedleReading kReadings[] = {
    {"reading_0", 0.0},  {"reading_20", 2.0}, {"reading_35", 3.5},
    {"reading_40", 4.0}, {"reading_42", 4.2}, {"reading_100", 10.0},
};

constexpr dial_art::OneNeedleGauge kGauge = {
    .face_width = 208,
    .face_height = 208,
    .marks = {.value_per_unit = 1.0,
              .first = 0.0,
              .last = 10.0,
              .minor_step = 0.5,
              .major_step = 1.0,
              .figures = kFigures,
              .markings = kMarkings},
    .legends = kLegends,
    .layout = {.bezel_radius = 103.0,
               .dial_radius = 86.0,
               .scale = {.minor_mark_inner = 77.0,
                         .major_mark_inner = 70.0,
                         .mark_outer = 84.0,
                         .minor_mark_width = 1.4,
                         .major_mark_width = 3.0,
                         .marking_radius = 81.0,
                         .marking_width = 6.0},
               .figure_radius = 57.0,
               .figure_style = {.font = art::Font::kCondensedBold, .size = 19.0}},
    // The tail short enough that its counterweight stays clear of the
    // legends below the hub whichever way the needle points.
    .needle = {.width = 120,
               .height = 21,
               .tail_length = 22.0,
               .style = {.pointer_width = 5.0,
                         .tip_width = 1.4,
                         .tail_width = 4.0,
                         .hub_radius = 7.0,
                         .counterweight_radius = 6.0}},
    .readings = kReadings,
};

}  // namespace

int main(int argc, char** argv) {
    return dial_art::write_one_needle_gauge(argc, argv, Linkage, kGauge);
}
