#include "gauges/dual_engine/dual_engine_art.h"

#include <numbers>
#include <vector>

#include "gauges/dual_engine/dual_engine_gauge.h"

namespace dual_engine_art {
namespace {

using art::Point;
using art::Rgb;

constexpr double kFullTurn = 2.0 * std::numbers::pi;

// The case: a crackle-finish bezel round a black dial.
constexpr double kBezelOuterRadius = 154.0;
constexpr double kBezelOpeningRadius = 137.0;
constexpr int kBezelScrews = 4;
constexpr double kFirstScrewAngle = -3.0 * std::numbers::pi / 4.0;

// Both legends below the hub: the needles point up at cruise, where a legend
// above the hub would lie under them and their discs. Their middles, below
// the hub, clear of the hub block and of the lowest figures.
constexpr double kNameLine = 30.0;
constexpr double kUnitsLine = 44.0;
constexpr art::TextStyle kLegendStyle = {
    .font = art::Font::kCondensedBold, .size = 10.5, .letter_spacing = 0.6};

// The needles: a dark block across the hub, a lance out to the end.
constexpr double kHubBlockEnd = 35.0;  // the block covers columns 0 to 34
constexpr double kHubBlockHalfHeight = 5.5;
constexpr double kHubBlockCorner = 3.0;
constexpr double kHubCapRadius = 3.5;
constexpr double kPointerHalfWidth = 2.4;
constexpr double kTipHalfWidth = 0.6;
constexpr double kTaperLength = 14.0;
constexpr double kDiscRadius = 7.5;
// The disc of the second engine sits nearer the hub, so both digits show when
// the needles lie over each other.
constexpr double kFirstEngineDiscX = 106.0;
constexpr double kSecondEngineDiscX = 76.0;
constexpr art::TextStyle kDigitStyle = {
    .font = art::Font::kSansBold, .size = 11.0, .colour = art::paint::kNearBlack};

constexpr int kFaceSize = 311;
constexpr int kNeedleWidth = 135;
constexpr int kNeedleHeight = 21;

void fill_rgb(cairo_t* cr, Rgb colour) {
    art::set_source(cr, colour);
    cairo_fill(cr);
}

enum class Engine { kFirst, kSecond };

// The dial and bezel, centred on the needles' position.
void draw_face_case(const art::Canvas& face, Point centre) {
    cairo_t* cr = face.cr();
    art::draw_round_dial(cr, {.centre = centre, .radius = kBezelOpeningRadius + 1.0});
    art::draw_round_bezel(cr, {.centre = centre,
                               .outer_radius = kBezelOuterRadius,
                               .opening_radius = kBezelOpeningRadius,
                               .screw_count = kBezelScrews,
                               .first_screw_angle = kFirstScrewAngle});
}

void draw_legends(const art::Canvas& face, Point centre, const DialLegends& legends) {
    cairo_t* cr = face.cr();
    art::draw_text(cr, legends.name, {centre.x, centre.y + kNameLine}, kLegendStyle);
    art::draw_text(cr, legends.units, {centre.x, centre.y + kUnitsLine}, kLegendStyle);
}

// A needle picture of the size and along the row the needle's records give.
void draw_engine_needle(const art::Canvas& canvas, const ELEMENT_NEEDLE& needle, Engine engine) {
    cairo_t* cr = canvas.cr();
    const Point hub = art::pixel_centre(needle.header.pivot);
    const double end = needle.needle_tip.x;  // the tip point lies just past the last column
    const bool first = engine == Engine::kFirst;
    const Rgb colour = first ? art::paint::kNeedleTan : art::paint::kNeedleLightBlue;

    cairo_save(cr);
    // The pointer, from the hub block out to a point at the end.
    cairo_move_to(cr, kHubBlockEnd - 1.0, hub.y - kPointerHalfWidth);
    cairo_line_to(cr, end - kTaperLength, hub.y - kPointerHalfWidth);
    cairo_line_to(cr, end, hub.y - kTipHalfWidth);
    cairo_line_to(cr, end, hub.y + kTipHalfWidth);
    cairo_line_to(cr, end - kTaperLength, hub.y + kPointerHalfWidth);
    cairo_line_to(cr, kHubBlockEnd - 1.0, hub.y + kPointerHalfWidth);
    cairo_close_path(cr);
    fill_rgb(cr, colour);

    // The dark block across the hub, lit along its upper edge.
    art::rounded_rectangle(cr,
                           {.x = 0.0,
                            .y = hub.y - kHubBlockHalfHeight,
                            .width = kHubBlockEnd,
                            .height = 2.0 * kHubBlockHalfHeight},
                           kHubBlockCorner);
    fill_rgb(cr, art::paint::kBlackenedSteel);
    art::set_source(cr, art::paint::kDarkSteel);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, kHubBlockCorner, hub.y - kHubBlockHalfHeight + 0.5);
    cairo_line_to(cr, kHubBlockEnd - kHubBlockCorner, hub.y - kHubBlockHalfHeight + 0.5);
    cairo_stroke(cr);

    // The cap on the pivot.
    cairo_arc(cr, hub.x, hub.y, kHubCapRadius, 0, kFullTurn);
    fill_rgb(cr, art::paint::kSteel);

    // The engine's disc, its digit upright when the needle points up.
    const Point disc = {first ? kFirstEngineDiscX : kSecondEngineDiscX, hub.y};
    cairo_arc(cr, disc.x, disc.y, kDiscRadius, 0, kFullTurn);
    fill_rgb(cr, colour);
    art::draw_text(cr, first ? "1" : "2", disc, kDigitStyle, std::numbers::pi / 2.0);
    cairo_restore(cr);
}

}  // namespace

void draw_range_bands(cairo_t* cr, const art::Scale& scale, double green_from, double green_to,
                      double yellow_to) {
    art::draw_range_arc(
        cr, scale, green_from, green_to,
        {.radius = kArcRadius, .width = kArcWidth, .colour = art::paint::kRangeGreen});
    art::draw_range_arc(
        cr, scale, green_to, yellow_to,
        {.radius = kArcRadius, .width = kArcWidth, .colour = art::paint::kRangeYellow});
}

int write_gauge(int argc, char** argv, const LINKAGE& linkage, DrawScale draw_scale,
                const DialLegends& legends, std::span<const Reading> readings) {
    using dual_engine::kNeedleEngine1;
    using dual_engine::kNeedleEngine2;
    const GAUGEHDR& gauge = art::gauge_of(linkage);
    const ELEMENT_NEEDLE& needle1 = art::needle(gauge, kNeedleEngine1);
    const ELEMENT_NEEDLE& needle2 = art::needle(gauge, kNeedleEngine2);
    const art::Scale scale = art::Scale::of_needle(needle1);

    art::Canvas face(kFaceSize, kFaceSize);
    draw_face_case(face, scale.centre());
    draw_scale(face.cr(), scale);
    draw_legends(face, scale.centre(), legends);

    art::Canvas first(kNeedleWidth, kNeedleHeight);
    draw_engine_needle(first, needle1, Engine::kFirst);
    art::Canvas second(kNeedleWidth, kNeedleHeight);
    draw_engine_needle(second, needle2, Engine::kSecond);

    const art::Picture pictures[] = {
        {.id = dual_engine::kFace, .canvas = &face},
        {.id = kNeedleEngine1, .canvas = &first},
        {.id = kNeedleEngine2, .canvas = &second},
    };
    std::vector<art::PreviewState> previews;
    for (const Reading& reading : readings) {
        previews.push_back({.name = reading.name,
                            .settings = {{.bitmap_id = kNeedleEngine1, .value = reading.engine1},
                                         {.bitmap_id = kNeedleEngine2, .value = reading.engine2}}});
    }
    return art::write_pictures(argc, argv, linkage, pictures, previews);
}

}  // namespace dual_engine_art
