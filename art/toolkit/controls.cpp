/*
 * Paints a panel's controls, a rotary selector knob and a lever switch, in layers from back to
 * front. Both take their rounded metal look from metal_disc, which shades a circle from one corner
 * to the other. Sizes are shares of the radius or the area given, so a control scales as a whole.
 * Each drawing function saves and restores the context, so the caller's source, line width and cap
 * survive.
 */
#include "art/toolkit/controls.h"

#include <algorithm>
#include <numbers>

#include "art/toolkit/colour.h"

namespace art {
namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;
constexpr int kFlutes = 24;

void metal_disc(cairo_t* cr, Point c, double radius, double light, double dark) {
    // The gradient runs from the upper left corner of the disc's bounding square to the lower
    // right, so light falls from the upper left. The circle does not reach the corners, so its rim
    // shows slightly less than the full light and dark values.
    cairo_pattern_t* metal =
        cairo_pattern_create_linear(c.x - radius, c.y - radius, c.x + radius, c.y + radius);
    cairo_pattern_add_color_stop_rgb(metal, 0.0, light, light, light);
    cairo_pattern_add_color_stop_rgb(metal, 1.0, dark, dark, dark);
    cairo_set_source(cr, metal);
    cairo_arc(cr, c.x, c.y, radius, 0, kFullTurn);
    cairo_fill(cr);
    cairo_pattern_destroy(metal);
}

}  // namespace

void draw_selector_knob(cairo_t* cr, Point c, double radius, double pointer_angle) {
    cairo_save(cr);
    // Shadow on the panel, then the fluted skirt and the domed top.
    set_source(cr, paint::kNearBlack, 0.6);
    cairo_arc(cr, c.x + radius * 0.06, c.y + radius * 0.08, radius * 1.02, 0, kFullTurn);
    cairo_fill(cr);
    metal_disc(cr, c, radius, 0.30, 0.05);
    set_source(cr, paint::kNearBlack, 0.7);
    // The floor of one pixel keeps the flutes visible on small knobs: a radius of 10 would give
    // 0.6.
    cairo_set_line_width(cr, std::max(1.0, radius * 0.06));
    // The 24 flutes lie 15 degrees apart and form one path, stroked once. They start at 0.82 of
    // the radius, just outside the top disc of 0.8.
    for (int i = 0; i < kFlutes; ++i) {
        const Point inner = polar(c, i * kFullTurn / kFlutes, radius * 0.82);
        const Point outer = polar(c, i * kFullTurn / kFlutes, radius);
        cairo_move_to(cr, inner.x, inner.y);
        cairo_line_to(cr, outer.x, outer.y);
    }
    cairo_stroke(cr);
    metal_disc(cr, c, radius * 0.8, 0.24, 0.06);

    // The pointer: a white line from near the middle to the skirt.
    const Point from = polar(c, pointer_angle, radius * 0.2);
    const Point to = polar(c, pointer_angle, radius * 0.95);
    set_source(cr, paint::kPointerWhite);
    cairo_set_line_width(cr, std::max(1.5, radius * 0.14));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void draw_lever_switch(cairo_t* cr, Rect area, bool up) {
    const Point c = {area.x + area.width / 2.0, area.y + area.height / 2.0};
    // The smaller side sets the boss. An area of 40 by 80 gives a boss radius of 12.8 and a reach
    // of 40 - 4.48 = 35.52 from the centre to the middle of the ball.
    const double boss = std::min(area.width, area.height) * 0.32;
    const double reach = area.height / 2.0 - boss * 0.35;
    // y grows downwards, so up is negative.
    const double direction = up ? -1.0 : 1.0;
    cairo_save(cr);
    metal_disc(cr, c, boss, 0.80, 0.22);
    set_source(cr, paint::kNearBlack);
    cairo_arc(cr, c.x, c.y, boss * 0.45, 0, kFullTurn);
    cairo_fill(cr);

    // The lever: a tapering bat from the boss to a ball end.
    const double tip_y = c.y + direction * reach;
    const double ball = boss * 0.42;
    // The shading varies only from left to right and is shared by the bat and the ball, so the two
    // match where they meet. The pattern is therefore released only after both are filled.
    cairo_pattern_t* bat = cairo_pattern_create_linear(c.x - boss, 0, c.x + boss, 0);
    cairo_pattern_add_color_stop_rgb(bat, 0.0, 0.92, 0.92, 0.93);
    cairo_pattern_add_color_stop_rgb(bat, 1.0, 0.35, 0.35, 0.37);
    cairo_set_source(cr, bat);
    cairo_move_to(cr, c.x - boss * 0.22, c.y);
    cairo_line_to(cr, c.x - ball * 0.7, tip_y);
    cairo_line_to(cr, c.x + ball * 0.7, tip_y);
    cairo_line_to(cr, c.x + boss * 0.22, c.y);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_source(cr, bat);
    cairo_arc(cr, c.x, tip_y, ball, 0, kFullTurn);
    cairo_fill(cr);
    cairo_pattern_destroy(bat);
    cairo_restore(cr);
}

}  // namespace art
