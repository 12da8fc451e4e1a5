// Art of the pilot director indicator: a round bezel with four screws round
// a dial whose pointer, painted in, stands at the centre index of a scale
// that runs left and right of it (face), and the dial alone, pointer
// included, drawn luminous over the face (overlay).
#include <numbers>

#include "art/toolkit/art.h"
#include "frame/exports.h"

namespace {

enum Bitmap : std::uint32_t { kFace = 1000, kDialOverlay = 2000 };

constexpr int kFaceSize = 306;
constexpr art::Point kCentre = {kFaceSize / 2.0, kFaceSize / 2.0};
constexpr double kBezelRadius = 151.0;
constexpr double kDialRadius = 128.0;

// The pointer turns about a hub below the dial's centre and stands straight
// up at the centre index; the scale is an arc about the hub, one mark each
// deflection step to either side.
constexpr art::Point kHub = {kCentre.x, kCentre.y + 58.0};
constexpr double kUp = -std::numbers::pi / 2.0;
constexpr double kDeflectionStep = 5.0 * std::numbers::pi / 180.0;
constexpr int kMarksEachSide = 6;
constexpr double kScaleInner = 116.0;
constexpr double kScaleOuter = 134.0;
constexpr double kMajorInner = 108.0;
constexpr double kPointerLength = 128.0;

const art::Scale kScale =
    art::Scale::linear(kHub, -1.0, kUp - kDeflectionStep, 1.0, kUp + kDeflectionStep);

constexpr art::MarkStyle kMinorMark = {
    .inner_radius = kScaleInner, .outer_radius = kScaleOuter, .width = 2.4};
constexpr art::MarkStyle kMajorMark = {
    .inner_radius = kMajorInner, .outer_radius = kScaleOuter, .width = 3.6};
constexpr art::FigureStyle kSideLetter = {.radius = 100.0,
                                          .text = {.font = art::Font::kSansBold, .size = 20.0}};
constexpr art::TextStyle kLegend = {
    .font = art::Font::kSansBold, .size = 12.0, .letter_spacing = 2.0};
constexpr art::TextStyle kSubLegend = {
    .font = art::Font::kSans, .size = 9.0, .letter_spacing = 1.5};

// A triangle over the centre index, pointing down at it.
void draw_centre_index(cairo_t* cr) {
    constexpr double kHalfWidth = 8.0;
    constexpr double kHeight = 12.0;
    const art::Point tip = kScale.at(0.0, kScaleOuter + 2.0);
    cairo_save(cr);
    art::set_source(cr, art::paint::kLuminousWhite);
    cairo_move_to(cr, tip.x, tip.y);
    cairo_line_to(cr, tip.x - kHalfWidth, tip.y - kHeight);
    cairo_line_to(cr, tip.x + kHalfWidth, tip.y - kHeight);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The pointer, painted in at the centre index: a white lance from the hub
// with a short dark tail.
void draw_pointer(cairo_t* cr) {
    constexpr double kTailLength = 18.0;
    constexpr double kHubRadius = 11.0;
    cairo_save(cr);
    cairo_translate(cr, kHub.x, kHub.y);
    cairo_rotate(cr, kUp);
    art::set_source(cr, art::paint::kBlackenedSteel);
    cairo_rectangle(cr, -kTailLength, -3.0, kTailLength, 6.0);
    cairo_fill(cr);
    art::set_source(cr, art::paint::kPointerWhite);
    cairo_move_to(cr, 0.0, -3.5);
    cairo_line_to(cr, kPointerLength - 14.0, -2.0);
    cairo_line_to(cr, kPointerLength, 0.0);
    cairo_line_to(cr, kPointerLength - 14.0, 2.0);
    cairo_line_to(cr, 0.0, 3.5);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    art::draw_boss(cr, {.centre = kHub,
                        .radius = kHubRadius,
                        .light_offset = {-4.0, -4.0},
                        .light = {0.55, 0.56, 0.58},
                        .dark = {0.10, 0.10, 0.11}});
}

// The dial: paint, scale, legend and pointer, as both pictures show it.
void draw_dial(cairo_t* cr) {
    const art::RoundDial dial = {.centre = kCentre, .radius = kDialRadius};
    cairo_save(cr);
    art::clip_to_dial(cr, dial);
    art::draw_round_dial(cr, dial);
    for (int i = 1; i <= kMarksEachSide; ++i) {
        const art::MarkStyle& style = i % 3 == 0 ? kMajorMark : kMinorMark;
        art::draw_mark(cr, kScale, -i, style);
        art::draw_mark(cr, kScale, i, style);
    }
    draw_centre_index(cr);
    art::draw_figure(cr, kScale, -kMarksEachSide - 1.2, "L", kSideLetter);
    art::draw_figure(cr, kScale, kMarksEachSide + 1.2, "R", kSideLetter);
    art::draw_text(cr, "PILOT DIRECTOR", {kCentre.x, kCentre.y + 90.0}, kLegend);
    art::draw_text(cr, "INDICATOR", {kCentre.x, kCentre.y + 106.0}, kSubLegend);
    draw_pointer(cr);
    cairo_restore(cr);
}

}  // namespace

int main(int argc, char** argv) {
    art::Canvas face(kFaceSize, kFaceSize);
    draw_dial(face.cr());
    art::draw_round_bezel(
        face.cr(),
        {.centre = kCentre, .outer_radius = kBezelRadius, .opening_radius = kDialRadius});
    art::Canvas overlay(kFaceSize, kFaceSize);
    draw_dial(overlay.cr());

    const art::Picture pictures[] = {
        {.id = kFace, .canvas = &face},
        {.id = kDialOverlay, .canvas = &overlay},
    };
    const art::PreviewState previews[] = {{.name = "face", .settings = {}}};
    return art::write_pictures(argc, argv, Linkage, pictures, previews);
}
