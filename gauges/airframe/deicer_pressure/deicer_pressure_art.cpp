// Art of the de-icer pressure gauge: the bezelled dial with a name plate
// (face), the dial alone (luminous overlay) and the needle. The scale is
// placed from the needle's own table, read from the module's records.
#include "art/toolkit/art.h"
#include "art/toolkit/one_needle_gauge.h"
#include "frame/exports.h"

namespace {

constexpr int kFaceWidth = 208;
constexpr int kDialSize = kFaceWidth;  // the bezelled dial fills the face's upper square

// Pounds per square inch, 0 to 20.
constexpr dial_art::Figure kFigures[] = {{0.0, "0"}, {10.0, "10"}, {20.0, "20"}};

// Below the hub.
constexpr dial_art::Legend kLegends[] = {
    {"DE-ICER", {0.0, 34.0}, {.font = art::Font::kSansBold, .size = 13.0, .letter_spacing = 1.5}},
    {"LBS. PER SQ. IN.",
     {0.0, 52.0},
     {.font = art::Font::kSans, .size = 8.5, .letter_spacing = 0.5}},
};

constexpr art::TextStyle kPlateLettering = {.font = art::Font::kSansBold,
                                            .size = 10.5,
                                            .colour = art::paint::kEngraving,
                                            .letter_spacing = 1.0};

// The name plate below the dial.
void draw_name_plate(cairo_t* cr) {
    const art::Placard plate = {
        .outline = {.x = 22.0, .y = kDialSize + 4.0, .width = kFaceWidth - 44.0, .height = 40.0}};
    art::draw_placard(cr, plate, {{"DE-ICER PRESSURE", kPlateLettering}});
}

constexpr dial_art::OneNeedleReading kReadings[] = {
    {"reading_0", 0.0},   {"reading_3", 3.0},   {"reading_6", 6.0},   {"reading_8", 8.0},
    {"reading_10", 10.0}, {"reading_15", 15.0}, {"reading_20", 20.0},
};

constexpr dial_art::OneNeedleGauge kGauge = {
    .face_width = kFaceWidth,
    .face_height = 254,
    .marks = {.value_per_unit = 1.0,
              .first = 0.0,
              .last = 20.0,
              .minor_step = 1.0,
              .major_step = 5.0,
              .figures = kFigures},
    .legends = kLegends,
    .layout = {.bezel_radius = 103.0,
               .dial_radius = 86.0,
               .scale = {.minor_mark_inner = 76.0,
                         .major_mark_inner = 69.0,
                         .mark_outer = 84.0,
                         .minor_mark_width = 1.6,
                         .major_mark_width = 3.2},
               .figure_radius = 55.0,
               .figure_style = {.font = art::Font::kCondensedBold, .size = 21.0}},
    // The tail short enough that its counterweight stays clear of the
    // legends below the hub whichever way the needle points.
    .needle = {.width = 120,
               .height = 21,
               .tail_length = 22.0,
               .style = {.pointer_width = 5.4,
                         .tip_width = 1.4,
                         .tail_width = 4.0,
                         .hub_radius = 7.0,
                         .counterweight_radius = 6.5}},
    .readings = kReadings,
    .finish_face = draw_name_plate,
};

}  // namespace

int main(int argc, char** argv) {
    return dial_art::write_one_needle_gauge(argc, argv, Linkage, kGauge);
}
