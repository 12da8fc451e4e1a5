// Art of the suction gauge: the bezelled dial printed 0 to 10 inches of
// mercury (face), the dial alone (luminous overlay) and the needle. The
// scale is placed from the needle's own table, read from the module's
// records.
#include <string>
#include <vector>

#include "art/toolkit/art.h"
#include "frame/exports.h"

namespace {

// Paints the suction gauge's face, luminous overlay and needle, and hands them with preview
// readings to art::write_pictures. The needle's record gives the scale, and the scale gives the
// dial's centre and the position of the green band, marks and figures. One draw_dial serves face
// and overlay so that they match; draw_face only adds the bezel around it. The needle is painted
// separately about the pivot in the same record.
enum Bitmap : std::uint32_t { kFace = 1000, kDialOverlay = 2000, kNeedle = 3000 };

constexpr int kFaceSize = 208;
constexpr int kNeedleWidth = 120;
constexpr int kNeedleHeight = 21;

constexpr double kBezelRadius = 103.0;
constexpr double kDialRadius = 86.0;

constexpr double kLowest = 0.0;
constexpr double kHighest = 10.0;

constexpr art::MarkStyle kMinorMark = {.inner_radius = 77.0, .outer_radius = 84.0, .width = 1.4};
constexpr art::MarkStyle kMajorMark = {.inner_radius = 70.0, .outer_radius = 84.0, .width = 3.0};
// Centred on radius 81 and 6 wide, the band covers 78 to 84, so its outer edge is level with the
// outer ends of the marks.
constexpr art::ArcStyle kNormalRange = {
    .radius = 81.0, .width = 6.0, .colour = art::paint::kRangeGreen};
// The band is half a unit wide and its ends fall between the half-unit marks at 3.5, 4.0 and 4.5,
// so only the mark at 4 stands inside it.
constexpr double kNormalLow = 3.75;
constexpr double kNormalHigh = 4.25;
constexpr art::FigureStyle kFigure = {.radius = 57.0,
                                      .text = {.font = art::Font::kCondensedBold, .size = 19.0}};
constexpr art::TextStyle kLegend = {
    .font = art::Font::kSansBold, .size = 12.0, .letter_spacing = 1.5};
constexpr art::TextStyle kUnits = {.font = art::Font::kSans, .size = 7.5, .letter_spacing = 0.5};

struct Figure {
    double value;
    const char* text;
};
// Figures stand at even values only, so each second major mark is left without a number. Value and
// text are separate and must be changed together.
constexpr Figure kFigures[] = {{0.0, "0"}, {2.0, "2"}, {4.0, "4"},
                               {6.0, "6"}, {8.0, "8"}, {10.0, "10"}};

// The dial: its paint, the scale and the legend, as both the face and the
// luminous overlay show it. The legend lies below and right of the hub,
// where the needle never sweeps.
void draw_dial(cairo_t* cr, const art::Scale& scale) {
    const art::RoundDial dial = {.centre = scale.centre(), .radius = kDialRadius};
    // Keeps the dial's clip from outliving this function; draw_face paints the bezel beyond the
    // dial's edge on the same context straight afterwards.
    cairo_save(cr);
    art::clip_to_dial(cr, dial);
    art::draw_round_dial(cr, dial);
    // Goes down before the marks, so the major mark at 4 shows on top of the green instead of
    // being buried.
    art::draw_range_arc(cr, scale, kNormalLow, kNormalHigh, kNormalRange);
    // Half-unit steps give 21 marks from 0 to 10; the pass below covers the 11 at whole units with
    // the longer, wider style.
    art::draw_marks(cr, scale, kLowest, kHighest, 0.5, kMinorMark);
    art::draw_marks(cr, scale, kLowest, kHighest, 1.0, kMajorMark);
    for (const Figure& figure : kFigures) {
        art::draw_figure(cr, scale, figure.value, figure.text, kFigure);
    }
    const art::Point c = scale.centre();
    // The three lines share the same shift of 22 to the right, which keeps them lined up with each
    // other; change it in all three.
    art::draw_text(cr, "SUCTION", {c.x + 22.0, c.y + 34.0}, kLegend);
    art::draw_text(cr, "INCHES OF", {c.x + 22.0, c.y + 50.0}, kUnits);
    art::draw_text(cr, "MERCURY", {c.x + 22.0, c.y + 60.0}, kUnits);
    cairo_restore(cr);
}

void draw_face(cairo_t* cr, const art::Scale& scale) {
    draw_dial(cr, scale);
    // The opening equals the dial's radius, so the ring begins just where the clipped paint stops.
    art::draw_round_bezel(
        cr,
        {.centre = scale.centre(), .outer_radius = kBezelRadius, .opening_radius = kDialRadius});
}

void draw_needle(cairo_t* cr, const ELEMENT_NEEDLE& needle) {
    // The hub is set on the record's own pivot, and the pointer runs to 120, the full width of the
    // picture.
    art::draw_needle(cr, {.pivot = needle.header.pivot,
                          .pointer_end = kNeedleWidth,
                          .pointer_width = 5.0,
                          .tip_width = 1.4,
                          .tail_end = 4.0,
                          .tail_width = 4.0,
                          .hub_radius = 7.0,
                          .counterweight_radius = 6.0});
}

}  // namespace

int main(int argc, char** argv) {
    const GAUGEHDR& gauge = art::gauge_of(Linkage);
    const ELEMENT_NEEDLE& needle = art::needle(gauge, kNeedle);
    // Needed before either dial is painted, since draw_dial takes its centre and mark positions
    // from here and not from the canvas size.
    const art::Scale scale = art::Scale::of_needle(needle);

    art::Canvas face(kFaceSize, kFaceSize);
    draw_face(face.cr(), scale);
    // As large as the face, because this gauge has no name plate below the dial.
    art::Canvas overlay(kFaceSize, kFaceSize);
    draw_dial(overlay.cr(), scale);
    art::Canvas needle_picture(kNeedleWidth, kNeedleHeight);
    draw_needle(needle_picture.cr(), needle);

    // These entries hold the addresses of the canvases above, which must still exist when
    // write_pictures runs.
    const art::Picture pictures[] = {
        {.id = kFace, .canvas = &face},
        {.id = kDialOverlay, .canvas = &overlay},
        {.id = kNeedle, .canvas = &needle_picture},
    };
    std::vector<art::PreviewState> previews;
    for (double value : {0.0, 2.0, 3.5, 4.0, 4.2, 10.0}) {
        // Multiplying by ten before the cast keeps one decimal in the name: 4.0 becomes reading_40
        // and 4.2 becomes reading_42, where a plain cast would name both reading_4.
        previews.push_back({.name = "reading_" + std::to_string(static_cast<int>(value * 10.0)),
                            .settings = {{.bitmap_id = kNeedle, .value = value}}});
    }
    return art::write_pictures(argc, argv, Linkage, pictures, previews);
}
