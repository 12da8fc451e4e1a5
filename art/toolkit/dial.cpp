#include "art/toolkit/dial.h"

#include <numbers>

namespace art {
namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;
constexpr double kShadowStart = 0.90;  // share of the radius where the rim shadow begins
constexpr double kShadowDepth = 0.55;  // its darkness at the rim

}  // namespace

void draw_round_dial(cairo_t* cr, const RoundDial& dial) {
    const Point c = dial.centre;
    cairo_save(cr);
    set_source(cr, dial.paint);
    cairo_arc(cr, c.x, c.y, dial.radius, 0, kFullTurn);
    cairo_fill_preserve(cr);
    // The shadow is cast by the lip from the upper left, so it is a little
    // deeper at the top left.
    cairo_pattern_t* shadow =
        cairo_pattern_create_radial(c.x + 0.04 * dial.radius, c.y + 0.04 * dial.radius,
                                    dial.radius * kShadowStart, c.x, c.y, dial.radius);
    cairo_pattern_add_color_stop_rgba(shadow, 0.0, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(shadow, 1.0, 0, 0, 0, kShadowDepth);
    cairo_set_source(cr, shadow);
    cairo_fill(cr);
    cairo_pattern_destroy(shadow);
    cairo_restore(cr);
}

void clip_to_dial(cairo_t* cr, const RoundDial& dial) {
    cairo_new_path(cr);
    cairo_arc(cr, dial.centre.x, dial.centre.y, dial.radius, 0, kFullTurn);
    cairo_clip(cr);
}

void fill_with_paint(cairo_t* cr, Rect area, Rgb colour) {
    cairo_save(cr);
    set_source(cr, colour);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace art
