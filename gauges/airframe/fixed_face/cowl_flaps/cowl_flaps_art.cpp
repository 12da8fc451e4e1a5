// Art of the cowl flaps gauge: a round dial showing the positions of the
// cowl flaps (upper scale, closed to open) and the oil cooler flaps (lower
// scale), with a placard of the flap settings below it (face), and the dial
// alone drawn luminous over the face's upper square (overlay).
#include <numbers>

#include "art/toolkit/art.h"
#include "frame/exports.h"

namespace {

enum Bitmap : std::uint32_t { kFace = 1000, kDialOverlay = 2000 };

constexpr int kFaceWidth = 272;
constexpr int kFaceHeight = 385;
constexpr int kDialSize = 272;
constexpr art::Point kCentre = {kDialSize / 2.0, kDialSize / 2.0};
constexpr double kBezelRadius = 135.0;
constexpr double kDialRadius = 117.0;

constexpr double kDegree = std::numbers::pi / 180.0;

// Both scales run left to right, from closed to open: the cowl flaps over
// the top, the oil cooler flaps along the bottom.
const art::Scale kCowlScale =
    art::Scale::linear(kCentre, 0.0, -155.0 * kDegree, 1.0, -25.0 * kDegree);
const art::Scale kOilCoolerScale =
    art::Scale::linear(kCentre, 0.0, 155.0 * kDegree, 1.0, 25.0 * kDegree);

constexpr art::MarkStyle kMinorMark = {.inner_radius = 96.0, .outer_radius = 108.0, .width = 1.8};
constexpr art::MarkStyle kMajorMark = {.inner_radius = 88.0, .outer_radius = 108.0, .width = 3.4};
constexpr art::ArcStyle kScaleBand = {
    .radius = 110.0, .width = 2.0, .colour = art::paint::kLuminousWhite};
constexpr art::FigureStyle kPosition = {.radius = 70.0,
                                        .text = {.font = art::Font::kCondensedBold, .size = 12.0}};
constexpr art::TextStyle kScaleName = {
    .font = art::Font::kSansBold, .size = 10.0, .letter_spacing = 1.5};
constexpr art::TextStyle kPlateHeading = {.font = art::Font::kSansBold,
                                          .size = 11.0,
                                          .colour = art::paint::kEngraving,
                                          .letter_spacing = 1.5};
constexpr art::TextStyle kPlateLine = {
    .font = art::Font::kCondensed, .size = 10.0, .colour = art::paint::kEngraving};

struct Position {
    double at;  // 0 closed, 1 open
    const char* name;
};

constexpr Position kCowlPositions[] = {{0.0, "CLOSED"}, {0.5, "TRAIL"}, {1.0, "OPEN"}};
constexpr Position kOilCoolerPositions[] = {{0.0, "CLOSED"}, {1.0, "OPEN"}};

constexpr double kQuarter = 0.25;

void draw_scale(cairo_t* cr, const art::Scale& scale, std::span<const Position> positions) {
    art::draw_range_arc(cr, scale, 0.0, 1.0, kScaleBand);
    art::draw_marks(cr, scale, 0.0, 1.0, kQuarter / 2.0, kMinorMark);
    art::draw_marks(cr, scale, 0.0, 1.0, kQuarter, kMajorMark);
    for (const Position& position : positions) {
        art::draw_figure(cr, scale, position.at, position.name, kPosition);
    }
}

// The shaft of the flap control in the middle of the dial.
void draw_centre_boss(cairo_t* cr) {
    art::draw_boss(cr, {.centre = kCentre,
                        .radius = 16.0,
                        .light_offset = {-5.0, -6.0},
                        .light = {0.50, 0.51, 0.53},
                        .dark = {0.09, 0.09, 0.10}});
}

// The dial: paint, both scales and their names, as both pictures show it.
void draw_dial(cairo_t* cr) {
    const art::RoundDial dial = {.centre = kCentre, .radius = kDialRadius};
    cairo_save(cr);
    art::clip_to_dial(cr, dial);
    art::draw_round_dial(cr, dial);
    draw_scale(cr, kCowlScale, kCowlPositions);
    draw_scale(cr, kOilCoolerScale, kOilCoolerPositions);
    art::draw_text(cr, "COWL FLAPS", {kCentre.x, kCentre.y - 44.0}, kScaleName);
    art::draw_text(cr, "OIL COOLER", {kCentre.x, kCentre.y + 44.0}, kScaleName);
    draw_centre_boss(cr);
    cairo_restore(cr);
}

void draw_placard(cairo_t* cr) {
    constexpr double kInset = 14.0;
    constexpr double kGap = 6.0;
    art::draw_placard(cr,
                      {.outline = {.x = kInset,
                                   .y = kDialSize + kGap,
                                   .width = kFaceWidth - 2.0 * kInset,
                                   .height = kFaceHeight - kDialSize - 2.0 * kGap}},
                      {{"COWL FLAPS", kPlateHeading},
                       {"OPEN FOR GROUND OPERATION", kPlateLine},
                       {"TRAIL FOR TAKE-OFF AND CLIMB", kPlateLine},
                       {"CLOSE FOR CRUISE AND GLIDE", kPlateLine},
                       {"OIL COOLER: AS REQUIRED", kPlateLine}});
}

}  // namespace

int main(int argc, char** argv) {
    art::Canvas face(kFaceWidth, kFaceHeight);
    draw_dial(face.cr());
    art::draw_round_bezel(
        face.cr(),
        {.centre = kCentre, .outer_radius = kBezelRadius, .opening_radius = kDialRadius});
    draw_placard(face.cr());
    art::Canvas overlay(kDialSize, kDialSize);
    draw_dial(overlay.cr());

    const art::Picture pictures[] = {
        {.id = kFace, .canvas = &face},
        {.id = kDialOverlay, .canvas = &overlay},
    };
    const art::PreviewState previews[] = {{.name = "face", .settings = {}}};
    return art::write_pictures(argc, argv, Linkage, pictures, previews);
}
