// A round dial painted from a description of what it is marked with: its
// marks, figures, coloured ranges, limit lines and legends, in the units the
// dial is marked in (a needle value is a dial unit times the dial's value per
// unit), at the radii of a layout. The engine gauges, the de-icer pressure
// gauge and the suction gauge describe their dials this way, so each program
// holds only its own marks, legends and sizes.
//
// Everything is drawn in one order: the dial's paint, the ranges under the
// marks, minor then major marks, the limit lines over them, the figures,
// then the legends.
#pragma once

#include <cairo.h>

#include <span>
#include <string_view>

#include "art/toolkit/art.h"

namespace dial_art {

struct Figure {
    double unit;
    std::string_view text;
};

// A coloured band along the scale (a range), or a radial line (a limit) when
// `from` equals `to`.
struct Marking {
    double from;
    double to;
    art::Rgb colour;
};

struct Legend {
    std::string_view text;
    art::Point at;  // centre of the ink, from the dial's centre
    art::TextStyle style;
};

struct ScaleMarks {
    double value_per_unit;
    double first;  // units, both ends marked
    double last;
    double minor_step;
    double major_step;
    std::span<const Figure> figures;
    std::span<const Marking> markings;
};

// Radii (from the scale's centre) and widths of what a scale is marked with.
struct ScaleLayout {
    double minor_mark_inner;
    double major_mark_inner;
    double mark_outer;
    double minor_mark_width;
    double major_mark_width;
    // Limit lines run from the major marks' inner end to here.
    double limit_outer = mark_outer;
    // The middle and width of the ranges' bands.
    double marking_radius = 0.0;
    double marking_width = 0.0;
};

inline constexpr double kLimitLineWidth = 3.6;

// Coloured bands, drawn under the marks.
inline void draw_ranges(cairo_t* cr, const art::Scale& scale, const ScaleMarks& marks,
                        const ScaleLayout& layout) {
    const double per = marks.value_per_unit;
    for (const Marking& marking : marks.markings) {
        if (marking.from == marking.to) continue;
        art::draw_range_arc(cr, scale, marking.from * per, marking.to * per,
                            {.radius = layout.marking_radius,
                             .width = layout.marking_width,
                             .colour = marking.colour});
    }
}

// Limit lines, drawn over the marks.
inline void draw_limits(cairo_t* cr, const art::Scale& scale, const ScaleMarks& marks,
                        const ScaleLayout& layout) {
    for (const Marking& marking : marks.markings) {
        if (marking.from != marking.to) continue;
        art::draw_mark(cr, scale, marking.from * marks.value_per_unit,
                       {.inner_radius = layout.major_mark_inner,
                        .outer_radius = layout.limit_outer,
                        .width = kLimitLineWidth,
                        .colour = marking.colour});
    }
}

// One scale: ranges, minor and major marks, limit lines.
inline void draw_scale(cairo_t* cr, const art::Scale& scale, const ScaleMarks& marks,
                       const ScaleLayout& layout) {
    const double per = marks.value_per_unit;
    draw_ranges(cr, scale, marks, layout);
    art::draw_marks(cr, scale, marks.first * per, marks.last * per, marks.minor_step * per,
                    {.inner_radius = layout.minor_mark_inner,
                     .outer_radius = layout.mark_outer,
                     .width = layout.minor_mark_width});
    art::draw_marks(cr, scale, marks.first * per, marks.last * per, marks.major_step * per,
                    {.inner_radius = layout.major_mark_inner,
                     .outer_radius = layout.mark_outer,
                     .width = layout.major_mark_width});
    draw_limits(cr, scale, marks, layout);
}

inline void draw_legends(cairo_t* cr, art::Point centre, std::span<const Legend> legends) {
    for (const Legend& legend : legends) {
        art::draw_text(cr, legend.text, {centre.x + legend.at.x, centre.y + legend.at.y},
                       legend.style);
    }
}

struct MarkedDialLayout {
    double bezel_radius;
    double dial_radius;
    ScaleLayout scale;
    double figure_radius;
    art::TextStyle figure_style;
};

// The dial, clipped to its disc, as both the face and the luminous overlay
// show it: one scale about the scale's centre, its figures upright.
inline void draw_marked_dial(cairo_t* cr, const art::Scale& scale, const ScaleMarks& marks,
                             std::span<const Legend> legends, const MarkedDialLayout& layout) {
    const art::RoundDial dial = {.centre = scale.centre(), .radius = layout.dial_radius};
    cairo_save(cr);
    art::clip_to_dial(cr, dial);
    art::draw_round_dial(cr, dial);
    draw_scale(cr, scale, marks, layout.scale);
    for (const Figure& figure : marks.figures) {
        art::draw_figure(cr, scale, figure.unit * marks.value_per_unit, figure.text,
                         {.radius = layout.figure_radius, .text = layout.figure_style});
    }
    draw_legends(cr, scale.centre(), legends);
    cairo_restore(cr);
}

// The face: the dial in its round bezel.
inline void draw_marked_face(cairo_t* cr, const art::Scale& scale, const ScaleMarks& marks,
                             std::span<const Legend> legends, const MarkedDialLayout& layout) {
    draw_marked_dial(cr, scale, marks, legends, layout);
    art::draw_round_bezel(cr, {.centre = scale.centre(),
                               .outer_radius = layout.bezel_radius,
                               .opening_radius = layout.dial_radius});
}

}  // namespace dial_art
