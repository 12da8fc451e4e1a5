// Pictures of the radio magnetic indicator: the compass card the host turns,
// the round window it is seen through, the face with its fixed index marks
// round the window, and the single-bar and double-bar bearing pointers. The
// card is drawn large and shown at 1 / texture scale, so its markings are
// drawn that much larger than they appear.
#include <numbers>
#include <string>

#include "art/toolkit/art.h"
#include "frame/exports.h"

namespace {

using namespace art;

enum Bitmap : std::uint32_t {
    kFace = 1000,
    kCompassCard = 2000,
    kWindowDisc = 2003,
    kSingleBarPointer = 3000,
    kDoubleBarPointer = 4000,
};

constexpr double kPi = std::numbers::pi;
constexpr double kFullTurn = 2.0 * kPi;
constexpr double kFullCircle = 360.0;  // degrees

constexpr int kFaceWidth = 208;
constexpr int kFaceHeight = 209;
constexpr int kCardSize = 256;
constexpr int kWindowSize = 162;
constexpr int kPointerWidth = 140;
constexpr int kSingleBarHeight = 23;
constexpr int kDoubleBarHeight = 27;

// The window: a disc of this colour, pure black round it.
constexpr Rgb kWindowColour = {1, 1, 1};
constexpr double kWindowRadius = kWindowSize / 2.0;

// The card, in card pixels: opaque to its edges, with a small hole at the centre.
constexpr Rgb kCardPaint = {20, 20, 22};
constexpr double kCardHoleRadius = 3.0;
constexpr double kCardMarkOuterRadius = 119.0;

// The face round the window: a square case, a ring of fixed index marks and
// a lubber mark at the top.
constexpr double kCaseCorner = 12.0;
constexpr double kScrewInset = 11.0;
constexpr double kCaseOpeningRadius = 96.0;
constexpr Rgb kRingPaint = {26, 26, 28};
constexpr double kIndexInnerRadius = kWindowRadius + 1.5;
constexpr double kIndexOuterRadius = kCaseOpeningRadius - 3.0;
constexpr double kQuarterStep = 90.0;
constexpr double kIndexWidth = 2.6;
constexpr double kShortIndexWidth = 2.0;
constexpr double kShortIndexShortening = 3.0;
constexpr double kLubberHalfWidth = 5.0;

// A compass card turned to north up, the way the host starts it: marks every
// 5 degrees, longer every 10, figures every 30 in tens of degrees with the
// cardinal points lettered, all reading from the centre outwards.
struct CardStyle {
    double mark_outer_radius;
    double size;  // how large the card is drawn: 1 for the texture
};

// The card's degrees: north up, growing clockwise.
constexpr double kMinorStep = 5.0;
constexpr double kMajorStep = 10.0;
constexpr double kFigureStep = 30.0;
// Lengths, widths and sizes on the texture, from the marks' outer ends inwards.
constexpr double kMinorMarkLength = 9.0;
constexpr double kMinorMarkWidth = 1.6;
constexpr double kMajorMarkLength = 15.0;
constexpr double kMajorMarkWidth = 2.2;
constexpr double kFigureInset = 30.0;
constexpr double kFigureSize = 23.0;
constexpr double kCardinalInset = 31.0;
constexpr double kCardinalSize = 27.0;

struct CardFigure {
    const char* text;
    bool cardinal;
};
constexpr CardFigure kCardFigures[] = {
    {"N", true}, {"3", false},  {"6", false},  {"E", true}, {"12", false}, {"15", false},
    {"S", true}, {"21", false}, {"24", false}, {"W", true}, {"30", false}, {"33", false},
};

void draw_card_markings(cairo_t* cr, Point centre, const CardStyle& style) {
    const double s = style.size;
    const Scale scale = Scale::linear(centre, 0.0, -kPi / 2.0, kFullCircle, 3.0 * kPi / 2.0);
    const double outer = style.mark_outer_radius;
    draw_marks(cr, scale, 0.0, kFullCircle - kMinorStep, kMinorStep,
               {.inner_radius = outer - kMinorMarkLength * s,
                .outer_radius = outer,
                .width = kMinorMarkWidth * s});
    draw_marks(cr, scale, 0.0, kFullCircle - kMajorStep, kMajorStep,
               {.inner_radius = outer - kMajorMarkLength * s,
                .outer_radius = outer,
                .width = kMajorMarkWidth * s});
    double value = 0.0;
    for (const CardFigure& figure : kCardFigures) {
        const FigureStyle style_of_figure = {
            .radius = outer - (figure.cardinal ? kCardinalInset : kFigureInset) * s,
            .text = {.font = Font::kCondensedBold,
                     .size = (figure.cardinal ? kCardinalSize : kFigureSize) * s,
                     .colour = figure.cardinal ? paint::kPointerWhite : paint::kLuminousWhite},
            .orientation = FigureOrientation::kRadial};
        draw_figure(cr, scale, value, figure.text, style_of_figure);
        value += kFigureStep;
    }
}

void draw_compass_card(const Canvas& card) {
    cairo_t* cr = card.cr();
    fill_with_paint(cr, {.x = 0.0, .y = 0.0, .width = kCardSize, .height = kCardSize}, kCardPaint);
    const Point centre = {kCardSize / 2.0, kCardSize / 2.0};
    draw_card_markings(cr, centre, {.mark_outer_radius = kCardMarkOuterRadius, .size = 1.0});
    // The hole the card turns on: the only place it lets through what lies beneath.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, centre.x, centre.y, kCardHoleRadius, 0, kFullTurn);
    cairo_fill(cr);
    cairo_restore(cr);
}

void draw_window_disc(const Canvas& window) {
    cairo_t* cr = window.cr();
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    set_source(cr, kWindowColour);
    cairo_arc(cr, kWindowRadius, kWindowRadius, kWindowRadius, 0, kFullTurn);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The window's centre on the face: the middle of the window square at the
// card's position.
Point window_centre(const ELEMENT_HEADER& card) {
    return {card.position.x + kWindowRadius, card.position.y + kWindowRadius};
}

void draw_face(const Canvas& face, const ELEMENT_HEADER& card, double texture_scale) {
    cairo_t* cr = face.cr();
    const Point c = window_centre(card);
    // Beneath the window, the card printed as the host shows it at north up.
    cairo_save(cr);
    cairo_arc(cr, c.x, c.y, kCaseOpeningRadius, 0, kFullTurn);
    set_source(cr, kRingPaint);
    cairo_fill(cr);
    cairo_arc(cr, c.x, c.y, kWindowRadius, 0, kFullTurn);
    set_source(cr, kCardPaint);
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    draw_card_markings(
        cr, c,
        {.mark_outer_radius = kCardMarkOuterRadius / texture_scale, .size = 1.0 / texture_scale});
    cairo_restore(cr);

    // Fixed index marks round the window: short ones at the quarter points
    // between the cardinal ones, and a lubber triangle at the top.
    const Scale ring = Scale::linear(c, 0.0, -kPi / 2.0, kFullCircle, 3.0 * kPi / 2.0);
    draw_marks(cr, ring, kQuarterStep / 2.0, kFullCircle - kQuarterStep / 2.0, kQuarterStep,
               {.inner_radius = kIndexInnerRadius,
                .outer_radius = kIndexOuterRadius - kShortIndexShortening,
                .width = kShortIndexWidth});
    draw_marks(cr, ring, kQuarterStep, kFullCircle - kQuarterStep, kQuarterStep,
               {.inner_radius = kIndexInnerRadius,
                .outer_radius = kIndexOuterRadius,
                .width = kIndexWidth});
    const Point tip = ring.at(0.0, kIndexInnerRadius);
    const double lubber_height = kIndexOuterRadius - kIndexInnerRadius;
    set_source(cr, paint::kLuminousWhite);
    cairo_move_to(cr, tip.x, tip.y);
    cairo_line_to(cr, tip.x - kLubberHalfWidth, tip.y - lubber_height);
    cairo_line_to(cr, tip.x + kLubberHalfWidth, tip.y - lubber_height);
    cairo_close_path(cr);
    cairo_fill(cr);

    draw_square_case(cr,
                     {.outline = {.x = 0.0, .y = 0.0, .width = kFaceWidth, .height = kFaceHeight},
                      .corner_radius = kCaseCorner,
                      .opening_centre = c,
                      .opening_radius = kCaseOpeningRadius,
                      .screw_inset = kScrewInset});
}

// Both pointers: bars from the tail to an arrow head at the right-hand end,
// a hub on the pivot.
constexpr double kHeadLength = 16.0;
constexpr double kHeadNotch = 3.0;  // how far the head's back is cut in along the axis
constexpr double kTailStart = 3.0;
constexpr double kHubRadius = 5.5;
constexpr double kHubRingWidth = 1.5;

void draw_arrow_head(cairo_t* cr, Point hub, double end, double half_width) {
    cairo_move_to(cr, end, hub.y);
    cairo_line_to(cr, end - kHeadLength, hub.y - half_width);
    cairo_line_to(cr, end - kHeadLength + kHeadNotch, hub.y);
    cairo_line_to(cr, end - kHeadLength, hub.y + half_width);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void draw_hub(cairo_t* cr, Point hub, Rgb colour) {
    set_source(cr, paint::kBlackenedSteel);
    cairo_arc(cr, hub.x, hub.y, kHubRadius, 0, kFullTurn);
    cairo_fill(cr);
    set_source(cr, colour);
    cairo_set_line_width(cr, kHubRingWidth);
    cairo_arc(cr, hub.x, hub.y, kHubRadius - kHubRingWidth / 2.0, 0, kFullTurn);
    cairo_stroke(cr);
}

constexpr Rgb kSingleBarPaint = {236, 212, 120};  // luminous yellow
constexpr Rgb kDoubleBarPaint = paint::kPointerWhite;

// The pointers end at the right-hand edge of their pictures, the column of
// their tip point.
double pointer_end(const ELEMENT_NEEDLE& pointer) {
    return pointer.needle_tip.x + 1.0;
}

void draw_single_bar(const Canvas& canvas, const ELEMENT_NEEDLE& pointer) {
    constexpr double kBarWidth = 3.0;
    constexpr double kHeadHalfWidth = 8.0;
    constexpr double kFeatherSpacing = 5.0;
    constexpr double kFeatherLength = 5.0;
    constexpr double kFeatherHalfSpan = 6.0;
    constexpr double kFeatherWidth = 1.6;
    cairo_t* cr = canvas.cr();
    const Point hub = pixel_centre(pointer.header.pivot);
    const double end = pointer_end(pointer);
    set_source(cr, kSingleBarPaint);
    const double bar_end = end - kHeadLength + kHeadNotch / 2.0;
    cairo_rectangle(cr, kTailStart, hub.y - kBarWidth / 2.0, bar_end - kTailStart, kBarWidth);
    cairo_fill(cr);
    draw_arrow_head(cr, hub, end, kHeadHalfWidth);
    // A feathered tail.
    cairo_set_line_width(cr, kFeatherWidth);
    for (const double x : {kTailStart + 1.0, kTailStart + 1.0 + kFeatherSpacing}) {
        cairo_move_to(cr, x, hub.y - kFeatherHalfSpan);
        cairo_line_to(cr, x + kFeatherLength, hub.y);
        cairo_line_to(cr, x, hub.y + kFeatherHalfSpan);
        cairo_stroke(cr);
    }
    draw_hub(cr, hub, kSingleBarPaint);
}

void draw_double_bar(const Canvas& canvas, const ELEMENT_NEEDLE& pointer) {
    cairo_t* cr = canvas.cr();
    const Point hub = pixel_centre(pointer.header.pivot);
    const double end = pointer_end(pointer);
    constexpr double kBarGap = 4.0;  // of each bar's middle from the axis
    constexpr double kBarWidth = 2.4;
    constexpr double kHeadHalfWidth = 10.5;
    set_source(cr, kDoubleBarPaint);
    const double bar_end = end - kHeadLength + kHeadNotch;
    for (const double side : {-1.0, 1.0}) {
        const double y = hub.y + side * kBarGap - kBarWidth / 2.0;
        cairo_rectangle(cr, kTailStart, y, bar_end - kTailStart, kBarWidth);
        cairo_fill(cr);
    }
    draw_arrow_head(cr, hub, end, kHeadHalfWidth);
    // The tail closes the two bars.
    cairo_rectangle(cr, kTailStart, hub.y - kBarGap, kBarWidth, 2.0 * kBarGap);
    cairo_fill(cr);
    draw_hub(cr, hub, kDoubleBarPaint);
}

}  // namespace

int main(int argc, char** argv) {
    const GAUGEHDR& gauge = gauge_of(Linkage);
    const ELEMENT_HEADER& card = element(gauge, kCompassCard);
    const auto& sprite = reinterpret_cast<const ELEMENT_SPRITE&>(card);

    Canvas face(kFaceWidth, kFaceHeight);
    draw_face(face, card, sprite.texture_scale_x);
    Canvas card_texture(kCardSize, kCardSize);
    draw_compass_card(card_texture);
    Canvas window(kWindowSize, kWindowSize);
    draw_window_disc(window);
    Canvas single_bar(kPointerWidth, kSingleBarHeight);
    draw_single_bar(single_bar, needle(gauge, kSingleBarPointer));
    Canvas double_bar(kPointerWidth, kDoubleBarHeight);
    draw_double_bar(double_bar, needle(gauge, kDoubleBarPointer));

    const Picture pictures[] = {
        {.id = kFace, .canvas = &face},
        {.id = kCompassCard, .canvas = &card_texture},
        {.id = kWindowDisc, .canvas = &window, .rule = {.backdrop = kWindowColour}},
        {.id = kSingleBarPointer, .canvas = &single_bar},
        {.id = kDoubleBarPointer, .canvas = &double_bar},
    };
    const PreviewState previews[] = {
        {"north", {{kSingleBarPointer, 0.0}, {kDoubleBarPointer, 0.0}}},
        {"bearings", {{kSingleBarPointer, 45.0}, {kDoubleBarPointer, 300.0}}},
        {"folded", {{kSingleBarPointer, 200.0}, {kDoubleBarPointer, 120.0}}},
    };
    return write_pictures(argc, argv, Linkage, pictures, previews);
}
