// Art of the de-icer pressure gauge: the bezelled dial with a name plate
// (face), the dial alone (luminous overlay) and the needle. The scale is
// placed from the needle's own table, read from the module's records.
#include <vector>

#include "art/toolkit/art.h"
#include "frame/exports.h"

namespace {

// Paints the face, the luminous dial overlay and the needle, then hands them with preview readings
// to art::write_pictures. The needle's record in Linkage is read first, because the scale built
// from it gives draw_dial both its centre and the place of each mark. The same scale and the same
// draw_dial serve face and overlay, so their markings coincide; draw_face then adds the bezel and
// name plate. The bitmap id kNeedle finds the record, labels the needle picture and drives the
// previews, so those uses must stay in step.
enum Bitmap : std::uint32_t { kFace = 1000, kDialOverlay = 2000, kNeedle = 3000 };

constexpr int kFaceWidth = 208;
constexpr int kFaceHeight = 254;
// The face is 254 high, so 254 - 208 = 46 rows remain below this square for the name plate.
constexpr int kDialSize = 208;  // the bezelled dial fills the face's upper square
constexpr int kNeedleWidth = 120;
constexpr int kNeedleHeight = 21;

constexpr double kBezelRadius = 103.0;
constexpr double kDialRadius = 86.0;

constexpr double kLowest = 0.0;
constexpr double kHighest = 20.0;

// Both mark styles end at radius 84, inside the 86 dial. The major one starts further in and is
// wider, so it covers a minor mark at the same value.
constexpr art::MarkStyle kMinorMark = {.inner_radius = 76.0, .outer_radius = 84.0, .width = 1.6};
constexpr art::MarkStyle kMajorMark = {.inner_radius = 69.0, .outer_radius = 84.0, .width = 3.2};
constexpr art::FigureStyle kFigure = {.radius = 55.0,
                                      .text = {.font = art::Font::kCondensedBold, .size = 21.0}};
constexpr art::TextStyle kLegend = {
    .font = art::Font::kSansBold, .size = 13.0, .letter_spacing = 1.5};
constexpr art::TextStyle kUnits = {.font = art::Font::kSans, .size = 8.5, .letter_spacing = 0.5};
constexpr art::TextStyle kPlateLettering = {.font = art::Font::kSansBold,
                                            .size = 10.5,
                                            .colour = art::paint::kEngraving,
                                            .letter_spacing = 1.0};

struct Figure {
    double value;
    const char* text;
};
// The value places the figure and the text is what gets printed; nothing ties the two together, so
// change them as a pair.
constexpr Figure kFigures[] = {{0.0, "0"}, {10.0, "10"}, {20.0, "20"}};

// The dial: its paint, the scale and the legend, as both the face and the
// luminous overlay show it.
void draw_dial(cairo_t* cr, const art::Scale& scale) {
    const art::RoundDial dial = {.centre = scale.centre(), .radius = kDialRadius};
    // The clip to the dial must end with the matching cairo_restore, or the bezel drawn later, out
    // to radius 103, would be cut off at 86.
    cairo_save(cr);
    art::clip_to_dial(cr, dial);
    art::draw_round_dial(cr, dial);
    // Steps of 1 mark each unit from 0 to 20; the pass below repeats 0, 5, 10, 15 and 20 with the
    // major style on top.
    art::draw_marks(cr, scale, kLowest, kHighest, 1.0, kMinorMark);
    art::draw_marks(cr, scale, kLowest, kHighest, 5.0, kMajorMark);
    for (const Figure& figure : kFigures) {
        art::draw_figure(cr, scale, figure.value, figure.text, kFigure);
    }
    const art::Point c = scale.centre();
    art::draw_text(cr, "DE-ICER", {c.x, c.y + 34.0}, kLegend);
    art::draw_text(cr, "LBS. PER SQ. IN.", {c.x, c.y + 52.0}, kUnits);
    cairo_restore(cr);
}

void draw_face(cairo_t* cr, const art::Scale& scale) {
    draw_dial(cr, scale);
    // Drawn after the dial, with an opening equal to the dial's radius, so the ring meets the
    // paint without a gap.
    art::draw_round_bezel(
        cr,
        {.centre = scale.centre(), .outer_radius = kBezelRadius, .opening_radius = kDialRadius});
    // The plate is 208 - 44 = 164 wide, leaving 22 on either side, and runs from 212 to 252, two
    // short of the face's bottom edge.
    const art::Placard plate = {.outline = {22.0, kDialSize + 4.0, kFaceWidth - 44.0, 40.0}};
    art::draw_placard(cr, plate, {{"DE-ICER PRESSURE", kPlateLettering}});
}

void draw_needle(cairo_t* cr, const ELEMENT_NEEDLE& needle) {
    // The pivot comes from the record rather than a constant here, so the hub is painted at the
    // point the record names.
    art::draw_needle(cr, {.pivot = needle.header.pivot,
                          .pointer_end = kNeedleWidth,
                          .pointer_width = 5.4,
                          .tip_width = 1.4,
                          .tail_end = 2.0,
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
    draw_face(face.cr(), scale);
    // Only the dial square is needed, without the plate's rows; the same scale centre fits because
    // both canvases start at the same top left corner.
    art::Canvas overlay(kDialSize, kDialSize);
    draw_dial(overlay.cr(), scale);
    art::Canvas needle_picture(kNeedleWidth, kNeedleHeight);
    draw_needle(needle_picture.cr(), needle);

    const art::Picture pictures[] = {
        {.id = kFace, .canvas = &face},
        {.id = kDialOverlay, .canvas = &overlay},
        {.id = kNeedle, .canvas = &needle_picture},
    };
    std::vector<art::PreviewState> previews;
    for (double value : {0.0, 3.0, 6.0, 8.0, 10.0, 15.0, 20.0}) {
        // The name keeps only the whole part of the value, so two readings such as 3.2 and 3.7
        // would both become reading_3.
        previews.push_back({.name = "reading_" + std::to_string(static_cast<int>(value)),
                            .settings = {{.bitmap_id = kNeedle, .value = value}}});
    }
    return art::write_pictures(argc, argv, Linkage, pictures, previews);
}
