/*
 * Paints a needle in layers along one horizontal row, working from the tail to the right. The tail
 * and the pointer both stop at the hub's centre with blunt ends, and the hub is painted last to
 * cover the joint. The disc goes over the pointer but under the hub. All layers take their row
 * from the same hub point, and the caller's cairo state is restored at the end.
 */
#include "art/toolkit/needle.h"

#include <algorithm>
#include <numbers>

#include "art/toolkit/geometry.h"

namespace art {
namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;
constexpr double kTaperShare = 0.14;  // share of the pointer's length that forms its point
constexpr double kArrowHeadLength = 12.0;
constexpr double kArrowHeadWidth = 9.0;
constexpr double kBossLight = 0.35;  // how far a boss's lit side goes towards bright steel

// A boss of dark metal with a bright rim towards the light.
void draw_boss(cairo_t* cr, Point c, double radius, Rgb colour) {
    const Rgb light = mix(colour, paint::kSteel, kBossLight);
    const Rgb dark = mix(colour, paint::kNearBlack, 0.6);
    // The inner circle lies up and to the left, about 0.57 radius from the centre. With its own
    // 0.1 radius it stays inside the outer circle, so the gradient covers the whole boss.
    cairo_pattern_t* metal = cairo_pattern_create_radial(c.x - radius * 0.4, c.y - radius * 0.4,
                                                         radius * 0.1, c.x, c.y, radius);
    cairo_pattern_add_color_stop_rgb(metal, 0.0, light.r / 255.0, light.g / 255.0, light.b / 255.0);
    cairo_pattern_add_color_stop_rgb(metal, 1.0, dark.r / 255.0, dark.g / 255.0, dark.b / 255.0);
    cairo_set_source(cr, metal);
    cairo_arc(cr, c.x, c.y, radius, 0, kFullTurn);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this only gives up the one created
    // here.
    cairo_pattern_destroy(metal);
}

void draw_tail(cairo_t* cr, const NeedleStyle& style, Point hub) {
    set_source(cr, style.tail);
    const double half = style.tail_width / 2.0;
    cairo_rectangle(cr, style.tail_end, hub.y - half, hub.x - style.tail_end, 2 * half);
    cairo_fill(cr);
    if (style.counterweight_radius > 0.0) {
        // Set in by its own radius so that its left edge meets the tail's end: with tail_end 3 and
        // radius 5 the centre is at 8 and the boss spans 3 to 13.
        const Point boss = {style.tail_end + style.counterweight_radius, hub.y};
        draw_boss(cr, boss, style.counterweight_radius, style.tail);
    }
}

void draw_pointer(cairo_t* cr, const NeedleStyle& style, Point hub) {
    const double end = style.pointer_end;
    const double half = style.pointer_width / 2.0;
    const double tip_half = style.tip_width / 2.0;
    set_source(cr, style.pointer);
    // The outline runs along the upper edge to the end and returns along the lower one, so each
    // branch must add its points in that order.
    cairo_move_to(cr, hub.x, hub.y - half);
    if (style.shape == PointerShape::kLance) {
        // With the hub at 20 and the end at 120, the taper starts at 120 - 100 * 0.14 = 106.
        const double taper_start = end - (end - hub.x) * kTaperShare;
        // The shoulder is never narrower than the tip, or a wide tip would flare outwards instead
        // of tapering.
        const double shoulder = std::max(tip_half, half * 0.55);
        cairo_line_to(cr, taper_start, hub.y - shoulder);
        cairo_line_to(cr, end, hub.y - tip_half);
        cairo_line_to(cr, end, hub.y + tip_half);
        cairo_line_to(cr, taper_start, hub.y + shoulder);
    } else {
        // The head has a fixed size, so here tip_width sets the shaft's width where it meets the
        // head. The pointer must be longer than the head, or the head's base falls behind the hub.
        const double head_start = end - kArrowHeadLength;
        const double head_half = kArrowHeadWidth / 2.0;
        cairo_line_to(cr, head_start, hub.y - tip_half);
        cairo_line_to(cr, head_start, hub.y - head_half);
        cairo_line_to(cr, end, hub.y);
        cairo_line_to(cr, head_start, hub.y + head_half);
        cairo_line_to(cr, head_start, hub.y + tip_half);
    }
    cairo_line_to(cr, hub.x, hub.y + half);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The label's top faces the pointer's end: turned a quarter clockwise, it
// stands upright once the needle is turned to point up.
void draw_disc(cairo_t* cr, const NeedleDisc& disc, Point hub) {
    const Point c = {disc.x, hub.y};
    set_source(cr, disc.disc);
    cairo_arc(cr, c.x, c.y, disc.radius, 0, kFullTurn);
    cairo_fill(cr);
    draw_text(cr, disc.label, c, disc.label_style, std::numbers::pi / 2.0);
}

void draw_hub(cairo_t* cr, const NeedleStyle& style, Point hub) {
    draw_boss(cr, hub, style.hub_radius, style.tail);
    set_source(cr, paint::kSteel);
    // A cap of 0.3 of the hub's radius, 1.8 for a hub of 6, but at least 1 so that it still shows
    // on a small hub.
    cairo_arc(cr, hub.x, hub.y, std::max(1.0, style.hub_radius * 0.3), 0, kFullTurn);
    cairo_fill(cr);
}

}  // namespace

void draw_needle(cairo_t* cr, const NeedleStyle& style) {
    const Point hub = pixel_centre(style.pivot);
    cairo_save(cr);
    draw_tail(cr, style, hub);
    draw_pointer(cr, style, hub);
    if (style.disc) draw_disc(cr, *style.disc, hub);
    draw_hub(cr, style, hub);
    cairo_restore(cr);
}

}  // namespace art
