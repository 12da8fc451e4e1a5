// The round dial of the twin-engine gauges whose two needles turn about its
// centre (tachometer, manifold pressure, oil pressure): one scale read by
// both needles, its marks placed from the needles' shared table, so each
// needle points at the painted mark for its value.
#pragma once

#include <cairo.h>

#include <span>

#include "art/gauges/engine/dial_parts.h"
#include "art/gauges/engine/needles.h"
#include "art/gauges/engine/pictures.h"
#include "art/toolkit/art.h"

namespace engine_art {

struct RoundDialLayout {
    double bezel_radius;
    double dial_radius;
    double minor_mark_inner;
    double major_mark_inner;
    double mark_outer;
    double figure_radius;
    double marking_radius;
    double marking_width;
    art::TextStyle figure_style;
};

// Sized for the 302-pixel dials and their 109-pixel needles, whose tips
// reach the inner end of the major marks.
inline constexpr RoundDialLayout kRoundDialLayout = {
    .bezel_radius = 147.0,
    .dial_radius = 126.0,
    .minor_mark_inner = 111.0,
    .major_mark_inner = 101.0,
    .mark_outer = 120.0,
    .figure_radius = 80.0,
    .marking_radius = 116.0,
    .marking_width = 6.0,
    .figure_style = {.font = art::Font::kCondensedBold, .size = 19.0},
};

inline constexpr double kLimitLineWidth = 3.6;

// Coloured bands, drawn under the marks.
inline void draw_ranges(cairo_t* cr, const art::Scale& scale, const ScaleMarks& marks,
                        double radius, double width) {
    const double per = marks.value_per_unit;
    for (const Marking& marking : marks.markings) {
        if (marking.from == marking.to) continue;
        art::draw_range_arc(cr, scale, marking.from * per, marking.to * per,
                            {.radius = radius, .width = width, .colour = marking.colour});
    }
}

// Limit lines, drawn over the marks.
inline void draw_limits(cairo_t* cr, const art::Scale& scale, const ScaleMarks& marks, double inner,
                        double outer) {
    for (const Marking& marking : marks.markings) {
        if (marking.from != marking.to) continue;
        art::draw_mark(cr, scale, marking.from * marks.value_per_unit,
                       {.inner_radius = inner,
                        .outer_radius = outer,
                        .width = kLimitLineWidth,
                        .colour = marking.colour});
    }
}

// The dial as both the face and the luminous overlay show it.
inline void draw_round_dial(cairo_t* cr, const art::Scale& scale, const ScaleMarks& marks,
                            std::span<const Legend> legends,
                            const RoundDialLayout& layout = kRoundDialLayout) {
    const art::RoundDial dial = {.centre = scale.centre(), .radius = layout.dial_radius};
    const double per = marks.value_per_unit;
    cairo_save(cr);
    art::clip_to_dial(cr, dial);
    art::draw_round_dial(cr, dial);
    draw_ranges(cr, scale, marks, layout.marking_radius, layout.marking_width);
    art::draw_marks(
        cr, scale, marks.first * per, marks.last * per, marks.minor_step * per,
        {.inner_radius = layout.minor_mark_inner, .outer_radius = layout.mark_outer, .width = 1.6});
    art::draw_marks(
        cr, scale, marks.first * per, marks.last * per, marks.major_step * per,
        {.inner_radius = layout.major_mark_inner, .outer_radius = layout.mark_outer, .width = 3.4});
    draw_limits(cr, scale, marks, layout.major_mark_inner, layout.mark_outer);
    for (const Figure& figure : marks.figures) {
        art::draw_figure(cr, scale, figure.unit * per, figure.text,
                         {.radius = layout.figure_radius, .text = layout.figure_style});
    }
    draw_legends(cr, scale.centre(), legends);
    cairo_restore(cr);
}

// The face: the dial in its bezel.
inline void draw_round_face(cairo_t* cr, const art::Scale& scale, const ScaleMarks& marks,
                            std::span<const Legend> legends,
                            const RoundDialLayout& layout = kRoundDialLayout) {
    draw_round_dial(cr, scale, marks, legends, layout);
    art::draw_round_bezel(cr, {.centre = scale.centre(),
                               .outer_radius = layout.bezel_radius,
                               .opening_radius = layout.dial_radius});
}

inline constexpr int kRoundFaceSize = 302;
inline constexpr int kLetteredNeedleWidth = 165;
inline constexpr int kLetteredNeedleHeight = 21;

// A whole round-dial gauge: its scale placed from the left needle's table
// (both needles share it), carried on past the table's ends where the dial
// is marked further than the needles turn.
inline int write_round_gauge(int argc, char** argv, const LINKAGE& linkage, const ScaleMarks& marks,
                             std::span<const Legend> legends, std::span<const Reading> readings) {
    const GAUGEHDR& gauge = art::gauge_of(linkage);
    const ELEMENT_NEEDLE& right = art::needle(gauge, kRightNeedle);
    const ELEMENT_NEEDLE& left = art::needle(gauge, kLeftNeedle);
    const art::Scale scale = art::Scale::of_needle_continued(left);

    art::Canvas face(kRoundFaceSize, kRoundFaceSize);
    draw_round_face(face.cr(), scale, marks, legends);
    art::Canvas overlay(kRoundFaceSize, kRoundFaceSize);
    draw_round_dial(overlay.cr(), scale, marks, legends);
    art::Canvas right_needle(kLetteredNeedleWidth, kLetteredNeedleHeight);
    draw_lettered_needle(right_needle.cr(), right, kRightLetter);
    art::Canvas left_needle(kLetteredNeedleWidth, kLetteredNeedleHeight);
    draw_lettered_needle(left_needle.cr(), left, kLeftLetter);
    return write_twin_pictures(argc, argv, linkage,
                               {.face = &face,
                                .dial_overlay = &overlay,
                                .right_needle = &right_needle,
                                .left_needle = &left_needle},
                               marks.value_per_unit, readings);
}

}  // namespace engine_art
