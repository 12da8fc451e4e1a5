// Pictures of the radio compass: a square case round a black dial marked in
// degrees and figured in tens of degrees, its luminous copy, and the white
// bearing needle. The scale is laid out from the needle's own table, so the
// needle points at the painted mark for every bearing.
#include <string>

#include "art/toolkit/art.h"
#include "frame/exports.h"

namespace {

using namespace art;

enum Bitmap : std::uint32_t { kFace = 1000, kDialOverlay = 2000, kNeedle = 3000 };

constexpr int kFaceSize = 272;
constexpr int kNeedleWidth = 165;
constexpr int kNeedleHeight = 21;

// The case and its round opening, centred on the needle's position.
constexpr double kCaseCorner = 16.0;
constexpr double kScrewInset = 15.0;
constexpr double kOpeningRadius = 118.0;
constexpr double kDialRadius = 119.0;

// The scale: a mark every 5 degrees, longer every 10, longest every 30 with
// its figure in tens of degrees.
constexpr double kFirst = 0.0;
constexpr double kLast = 355.0;
constexpr double kMinorStep = 5.0;
constexpr double kMiddleStep = 10.0;
constexpr double kMajorStep = 30.0;
constexpr double kDegreesPerFigureUnit = 10.0;
constexpr double kMarkOuterRadius = 103.0;
constexpr MarkStyle kMinorMarks = {
    .inner_radius = 95.0, .outer_radius = kMarkOuterRadius, .width = 1.2};
constexpr MarkStyle kMiddleMarks = {
    .inner_radius = 91.0, .outer_radius = kMarkOuterRadius, .width = 1.8};
constexpr MarkStyle kMajorMarks = {
    .inner_radius = 86.0, .outer_radius = kMarkOuterRadius, .width = 2.8};
constexpr FigureStyle kFigures = {.radius = 72.0,
                                  .text = {.font = Font::kCondensedBold, .size = 20.0}};

// The legend, in two lines below the hub, clear of the figures and of the
// needle's tail (kTailLength behind the hub, its counterweight at the end).
constexpr TextStyle kLegendStyle = {
    .font = Font::kCondensedBold, .size = 10.5, .letter_spacing = 1.2};
constexpr double kLegendFirstLine = 33.0;
constexpr double kLegendSecondLine = 46.0;
constexpr double kTailLength = 22.0;

// The dial alone: black paint, scale, figures and legend.
void draw_dial(const Canvas& canvas, const Scale& scale) {
    cairo_t* cr = canvas.cr();
    draw_round_dial(cr, {.centre = scale.centre(), .radius = kDialRadius});
    draw_marks(cr, scale, kFirst, kLast, kMinorStep, kMinorMarks);
    draw_marks(cr, scale, kFirst, kLast, kMiddleStep, kMiddleMarks);
    draw_marks(cr, scale, kFirst, kLast, kMajorStep, kMajorMarks);
    for (double value = kFirst; value <= kLast; value += kMajorStep) {
        draw_figure(cr, scale, value,
                    std::to_string(static_cast<int>(value / kDegreesPerFigureUnit)), kFigures);
    }
    const Point centre = scale.centre();
    draw_text(cr, "RADIO", {centre.x, centre.y + kLegendFirstLine}, kLegendStyle);
    draw_text(cr, "COMPASS", {centre.x, centre.y + kLegendSecondLine}, kLegendStyle);
}

void draw_face(const Canvas& face, const Scale& scale) {
    draw_dial(face, scale);
    draw_square_case(face.cr(),
                     {.outline = {.x = 0.0, .y = 0.0, .width = kFaceSize, .height = kFaceSize},
                      .corner_radius = kCaseCorner,
                      .opening_centre = scale.centre(),
                      .opening_radius = kOpeningRadius,
                      .screw_inset = kScrewInset});
}

void draw_bearing_needle(const Canvas& canvas, const ELEMENT_NEEDLE& needle) {
    draw_needle(canvas.cr(), {.pivot = needle.header.pivot,
                              .pointer_end = static_cast<double>(needle.needle_tip.x),
                              .pointer_width = 4.5,
                              .tip_width = 1.2,
                              .pointer = paint::kPointerWhite,
                              .shape = PointerShape::kLance,
                              .tail_end = needle.header.pivot.x - kTailLength,
                              .tail_width = 4.0,
                              .hub_radius = 8.0,
                              .counterweight_radius = 6.5});
}

}  // namespace

int main(int argc, char** argv) {
    const GAUGEHDR& gauge = gauge_of(Linkage);
    const ELEMENT_NEEDLE& bearing = needle(gauge, kNeedle);
    const Scale scale = Scale::of_needle(bearing);

    Canvas face(kFaceSize, kFaceSize);
    draw_face(face, scale);
    Canvas overlay(kFaceSize, kFaceSize);
    draw_dial(overlay, scale);
    Canvas pointer(kNeedleWidth, kNeedleHeight);
    draw_bearing_needle(pointer, bearing);

    const Picture pictures[] = {
        {.id = kFace, .canvas = &face},
        {.id = kDialOverlay, .canvas = &overlay, .depth = BitDepth::kTrueColour24},
        {.id = kNeedle, .canvas = &pointer},
    };
    const PreviewState previews[] = {
        {"ahead", {{kNeedle, 0.0}}},
        {"right", {{kNeedle, 90.0}}},
        {"behind_left", {{kNeedle, 225.0}}},
        {"left", {{kNeedle, 300.0}}},
    };
    return write_pictures(argc, argv, Linkage, pictures, previews);
}
