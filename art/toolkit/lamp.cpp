/*
 * Paints a lamp from the back forwards: metal bezel, knurling, a dark seat, the glass lens and a
 * highlight. Each layer covers part of the one before, so the order matters. Sizes follow the
 * bezel radius apart from the line width and the seat's margin, and being lit changes only the
 * lens colours.
 */
#include "art/toolkit/lamp.h"

#include <numbers>

namespace art {
namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;
constexpr double kLensShare = 0.66;
constexpr int kKnurls = 36;
constexpr double kUnlitShare = 0.55;  // how far an unlit lens darkens towards black

}  // namespace

void draw_lamp(cairo_t* cr, const Lamp& lamp) {
    const Point c = lamp.centre;
    const double r = lamp.radius;
    const double lens_radius = r * kLensShare;
    cairo_save(cr);

    // Bezel: bright metal lit from the upper left, knurled at the rim.
    cairo_pattern_t* metal = cairo_pattern_create_linear(c.x - r, c.y - r, c.x + r, c.y + r);
    cairo_pattern_add_color_stop_rgb(metal, 0.0, 0.85, 0.86, 0.87);
    cairo_pattern_add_color_stop_rgb(metal, 1.0, 0.25, 0.25, 0.27);
    cairo_set_source(cr, metal);
    cairo_arc(cr, c.x, c.y, r, 0, kFullTurn);
    cairo_fill(cr);
    cairo_pattern_destroy(metal);
    set_source(cr, paint::kNearBlack, 0.5);
    cairo_set_line_width(cr, 1.0);
    // The 36 short lines stand 10 degrees apart and gather in one path, so a single stroke draws
    // them all.
    for (int i = 0; i < kKnurls; ++i) {
        const Point inner = polar(c, i * kFullTurn / kKnurls, r * 0.86);
        const Point outer = polar(c, i * kFullTurn / kKnurls, r);
        cairo_move_to(cr, inner.x, inner.y);
        cairo_line_to(cr, outer.x, outer.y);
    }
    cairo_stroke(cr);
    set_source(cr, paint::kNearBlack);
    // One pixel wider than the lens, so a thin dark ring stays visible between glass and metal.
    cairo_arc(cr, c.x, c.y, lens_radius + 1.0, 0, kFullTurn);
    cairo_fill(cr);

    // Lens: a dome of coloured glass, brighter in the middle when lit.
    const Rgb edge = mix(lamp.lens, paint::kNearBlack, lamp.lit ? 0.25 : kUnlitShare + 0.2);
    // The middle stays brighter than the edge in both states: lit, it goes 45% towards white
    // against an edge 25% towards black; unlit, 55% towards black against 75%.
    const Rgb middle = lamp.lit ? mix(lamp.lens, paint::kPointerWhite, 0.45)
                                : mix(lamp.lens, paint::kNearBlack, kUnlitShare);
    cairo_pattern_t* glass = cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, lens_radius);
    // Cairo takes colour components from 0 to 1, hence the division by 255.
    cairo_pattern_add_color_stop_rgb(glass, 0.0, middle.r / 255.0, middle.g / 255.0,
                                     middle.b / 255.0);
    cairo_pattern_add_color_stop_rgb(glass, 1.0, edge.r / 255.0, edge.g / 255.0, edge.b / 255.0);
    cairo_set_source(cr, glass);
    cairo_arc(cr, c.x, c.y, lens_radius, 0, kFullTurn);
    cairo_fill(cr);
    cairo_pattern_destroy(glass);

    // A highlight on the glass towards the light.
    set_source(cr, paint::kPointerWhite, 0.55);
    cairo_arc(cr, c.x - lens_radius * 0.35, c.y - lens_radius * 0.38, lens_radius * 0.2, 0,
              kFullTurn);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace art
