// Art of the de-icer pressure gauge: the bezelled dial with a name plate
// (face), the dial alone (luminous overlay) and the needle. The scale is
// placed from the needle's own table, read from the module's records.
#include <string>
#include <vector>

#include "art/toolkit/art.h"
#include "art/toolkit/marked_dial.h"
#include "frame/exports.h"

namespace {

enum Bitmap : std::uint32_t { kFace = 1000, kDialOverlay = 2000, kNeedle = 3000 };

constexpr int kFaceWidth = 208;
constexpr int kFaceHeight = 254;
constexpr int kDialSize = 208;  // the bezelled dial fills the face's upper square
constexpr int kNeedleWidth = 120;
constexpr int kNeedleHeight = 21;

constexpr dial_art::MarkedDialLayout kLayout = {
    .bezel_radius = 103.0,
    .dial_radius = 86.0,
    .scale = {.minor_mark_inner = 76.0,
              .major_mark_inner = 69.0,
              .mark_outer = 84.0,
              .minor_mark_width = 1.6,
              .major_mark_width = 3.2},
    .figure_radius = 55.0,
    .figure_style = {.font = art::Font::kCondensedBold, .size = 21.0},
};

// Pounds per square inch, 0 to 20.
constexpr dial_art::Figure kFigures[] = {{0.0, "0"}, {10.0, "10"}, {20.0, "20"}};

constexpr dial_art::ScaleMarks kMarks = {
    .value_per_unit = 1.0,
    .first = 0.0,
    .last = 20.0,
    .minor_step = 1.0,
    .major_step = 5.0,
    .figures = kFigures,
};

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

// The tail behind the hub, short enough that its counterweight stays clear of
// the legends below the hub whichever way the needle points.
constexpr double kTailLength = 22.0;

void draw_needle(cairo_t* cr, const ELEMENT_NEEDLE& needle) {
    art::draw_needle(cr, {.pivot = needle.header.pivot,
                          .pointer_end = kNeedleWidth,
                          .pointer_width = 5.4,
                          .tip_width = 1.4,
                          .tail_end = needle.header.pivot.x - kTailLength,
                          .tail_width = 4.0,
                          .hub_radius = 7.0,
                          .counterweight_radius = 6.5});
}

}  // namespace

int main(int argc, char** argv) {
    const GAUGEHDR& gauge = art::gauge_of(Linkage);
    const ELEMENT_NEEDLE& needle = art::needle(gauge, kNeedle);
    const art::Scale scale = art::Scale::of_needle(needle);

    art::Canvas face(kFaceWidth, kFaceHeight);
    dial_art::draw_marked_face(face.cr(), scale, kMarks, kLegends, kLayout);
    draw_name_plate(face.cr());
    art::Canvas overlay(kDialSize, kDialSize);
    dial_art::draw_marked_dial(overlay.cr(), scale, kMarks, kLegends, kLayout);
    art::Canvas needle_picture(kNeedleWidth, kNeedleHeight);
    draw_needle(needle_picture.cr(), needle);

    const art::Picture pictures[] = {
        {.id = kFace, .canvas = &face},
        {.id = kDialOverlay, .canvas = &overlay},
        {.id = kNeedle, .canvas = &needle_picture},
    };
    std::vector<art::PreviewState> previews;
    for (double value : {0.0, 3.0, 6.0, 8.0, 10.0, 15.0, 20.0}) {
        previews.push_back({.name = "reading_" + std::to_string(static_cast<int>(value)),
                            .settings = {{.bitmap_id = kNeedle, .value = value}}});
    }
    return art::write_pictures(argc, argv, Linkage, pictures, previews);
}
