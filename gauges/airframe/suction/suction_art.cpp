// Art of the suction gauge: the bezelled dial printed 0 to 10 inches of
// mercury (face), the dial alone (luminous overlay) and the needle. The
// scale is placed from the needle's own table, read from the module's
// records.
#include <string>
#include <vector>

#include "art/toolkit/art.h"
#include "art/toolkit/marked_dial.h"
#include "frame/exports.h"

namespace {

enum Bitmap : std::uint32_t { kFace = 1000, kDialOverlay = 2000, kNeedle = 3000 };

constexpr int kFaceSize = 208;
constexpr int kNeedleWidth = 120;
constexpr int kNeedleHeight = 21;

constexpr dial_art::MarkedDialLayout kLayout = {
    .bezel_radius = 103.0,
    .dial_radius = 86.0,
    .scale = {.minor_mark_inner = 77.0,
              .major_mark_inner = 70.0,
              .mark_outer = 84.0,
              .minor_mark_width = 1.4,
              .major_mark_width = 3.0,
              .marking_radius = 81.0,
              .marking_width = 6.0},
    .figure_radius = 57.0,
    .figure_style = {.font = art::Font::kCondensedBold, .size = 19.0},
};

// Inches of mercury, 0 to 10.
constexpr dial_art::Figure kFigures[] = {{0.0, "0"}, {2.0, "2"}, {4.0, "4"},
                                         {6.0, "6"}, {8.0, "8"}, {10.0, "10"}};

// The normal range.
constexpr dial_art::Marking kMarkings[] = {
    {.from = 3.75, .to = 4.25, .colour = art::paint::kRangeGreen}};

constexpr dial_art::ScaleMarks kMarks = {
    .value_per_unit = 1.0,
    .first = 0.0,
    .last = 10.0,
    .minor_step = 0.5,
    .major_step = 1.0,
    .figures = kFigures,
    .markings = kMarkings,
};

// Below and right of the hub, where the needle never sweeps.
constexpr art::TextStyle kUnits = {.font = art::Font::kSans, .size = 7.5, .letter_spacing = 0.5};
constexpr dial_art::Legend kLegends[] = {
    {"SUCTION", {22.0, 34.0}, {.font = art::Font::kSansBold, .size = 12.0, .letter_spacing = 1.5}},
    {"INCHES OF", {22.0, 50.0}, kUnits},
    {"MERCURY", {22.0, 60.0}, kUnits},
};

// The tail behind the hub, short enough that its counterweight stays clear of
// the legends below the hub whichever way the needle points.
constexpr double kTailLength = 22.0;

void draw_needle(cairo_t* cr, const ELEMENT_NEEDLE& needle) {
    art::draw_needle(cr, {.pivot = needle.header.pivot,
                          .pointer_end = kNeedleWidth,
                          .pointer_width = 5.0,
                          .tip_width = 1.4,
                          .tail_end = needle.header.pivot.x - kTailLength,
                          .tail_width = 4.0,
                          .hub_radius = 7.0,
                          .counterweight_radius = 6.0});
}

}  // namespace

int main(int argc, char** argv) {
    const GAUGEHDR& gauge = art::gauge_of(Linkage);
    const ELEMENT_NEEDLE& needle = art::needle(gauge, kNeedle);
    const art::Scale scale = art::Scale::of_needle(needle);

    art::Canvas face(kFaceSize, kFaceSize);
    dial_art::draw_marked_face(face.cr(), scale, kMarks, kLegends, kLayout);
    art::Canvas overlay(kFaceSize, kFaceSize);
    dial_art::draw_marked_dial(overlay.cr(), scale, kMarks, kLegends, kLayout);
    art::Canvas needle_picture(kNeedleWidth, kNeedleHeight);
    draw_needle(needle_picture.cr(), needle);

    const art::Picture pictures[] = {
        {.id = kFace, .canvas = &face},
        {.id = kDialOverlay, .canvas = &overlay},
        {.id = kNeedle, .canvas = &needle_picture},
    };
    std::vector<art::PreviewState> previews;
    for (double value : {0.0, 2.0, 3.5, 4.0, 4.2, 10.0}) {
        previews.push_back({.name = "reading_" + std::to_string(static_cast<int>(value * 10.0)),
                            .settings = {{.bitmap_id = kNeedle, .value = value}}});
    }
    return art::write_pictures(argc, argv, Linkage, pictures, previews);
}
