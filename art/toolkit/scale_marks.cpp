/*
 * Paints a scale's marks, figures and coloured bands with cairo. The scale turns each value and
 * radius into a point, so nothing here knows the scale's shape or spacing. Pen settings are
 * wrapped in a save and restore, which leaves the caller's own colour and line style as they were.
 */
#include "art/toolkit/scale_marks.h"

#include <cmath>
#include <numbers>

namespace art {
namespace {

// Enough points along a range arc that its segments cannot be seen.
constexpr int kArcSteps = 240;

}  // namespace

void draw_mark(cairo_t* cr, const Scale& scale, double value, const MarkStyle& style) {
    const Point inner = scale.at(value, style.inner_radius);
    const Point outer = scale.at(value, style.outer_radius);
    cairo_save(cr);
    set_source(cr, style.colour);
    cairo_set_line_width(cr, style.width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, inner.x, inner.y);
    cairo_line_to(cr, outer.x, outer.y);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void draw_marks(cairo_t* cr, const Scale& scale, double first, double last, double step,
                const MarkStyle& style) {
    // Rounding keeps the last mark: from 0 to 0.3 by 0.1 the quotient comes out just under 3,
    // which truncation would turn into 2. The step must not be zero.
    const int count = static_cast<int>(std::lround((last - first) / step));
    for (int i = 0; i <= count; ++i) draw_mark(cr, scale, first + i * step, style);
}

void draw_figure(cairo_t* cr, const Scale& scale, double value, std::string_view text,
                 const FigureStyle& style) {
    // The quarter turn makes a figure upright where the scale's angle is -pi/2, and keeps its feet
    // towards the centre at other angles.
    const double angle = style.orientation == FigureOrientation::kRadial
                             ? scale.angle(value) + std::numbers::pi / 2
                             : 0.0;
    draw_text(cr, text, scale.at(value, style.radius), style.text, angle);
}

void draw_range_arc(cairo_t* cr, const Scale& scale, double from, double to,
                    const ArcStyle& style) {
    cairo_save(cr);
    set_source(cr, style.colour);
    cairo_set_line_width(cr, style.width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Butt ends stop the band exactly at its two values, while round joins close the tiny gaps
    // between segments.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i <= kArcSteps; ++i) {
        const Point point = scale.at(from + (to - from) * i / kArcSteps, style.radius);
        if (i == 0) {
            cairo_move_to(cr, point.x, point.y);
        } else {
            cairo_line_to(cr, point.x, point.y);
        }
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace art
