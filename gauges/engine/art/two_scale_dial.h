// The dial of the twin-engine gauges whose needles turn about pivots of
// their own (oil temperature, cylinder-head temperature): the left needle
// near the left edge reads the scale marked L, the right needle near the
// right edge the scale marked R. Each scale is placed from its own needle's
// table and position; the two arcs face each other across the middle, where
// one column of figures serves both. Round covers hide the needles' shafts,
// so the short pointers seem to come out from under them.
#pragma once

#include <cairo.h>

#include <numbers>
#include <optional>
#include <span>
#include <string_view>

#include "art/toolkit/art.h"
#include "art/toolkit/marked_dial.h"
#include "gauges/engine/art/needles.h"
#include "gauges/engine/art/pictures.h"

namespace engine_art {

inline constexpr int kTwoScaleDialSize = 272;
inline constexpr int kShortNeedleWidth = 75;
inline constexpr int kShortNeedleHeight = 15;

// Radii from each needle's pivot. The pointers show from 36 to 63 pixels
// out; the marks end at their tips, the figures lie beyond.
struct TwoScaleLayout {
    double bezel_radius;
    double dial_radius;
    double cover_radius;
    dial_art::ScaleLayout scale;
    double figure_radius;
    art::TextStyle figure_style;
    art::TextStyle letter_style;
};

inline constexpr TwoScaleLayout kTwoScaleLayout = {
    .bezel_radius = 135.0,
    .dial_radius = 117.0,
    .cover_radius = 33.0,
    .scale = {.minor_mark_inner = 56.0,
              .major_mark_inner = 49.0,
              .mark_outer = 63.0,
              .minor_mark_width = 1.4,
              .major_mark_width = 2.8,
              .limit_outer = 65.0,  // the limit lines reach past the marks
              .marking_radius = 66.5,
              .marking_width = 4.0},
    .figure_radius = 75.0,
    .figure_style = {.font = art::Font::kCondensedBold, .size = 12.5},
    .letter_style = {.font = art::Font::kSansBold, .size = 20.0},
};

struct TwoScaleDial {
    art::Point centre;  // of the dial and the bezel
    const art::Scale& left;
    const art::Scale& right;
    const dial_art::ScaleMarks& marks;
    std::span<const dial_art::Legend> legends;  // placed from the dial's centre
};

inline constexpr double kFullTurn = 2.0 * std::numbers::pi;

// A dark boss over a needle's shaft, with the engine's letter.
inline void draw_pivot_cover(cairo_t* cr, art::Point pivot, std::string_view letter,
                             const TwoScaleLayout& layout) {
    cairo_save(cr);
    cairo_new_path(cr);
    const double r = layout.cover_radius;
    cairo_pattern_t* boss = cairo_pattern_create_radial(pivot.x - r * 0.35, pivot.y - r * 0.4,
                                                        r * 0.1, pivot.x, pivot.y, r);
    const art::Rgb light = art::mix(art::paint::kBlackenedSteel, art::paint::kSteel, 0.18);
    const art::Rgb dark = art::paint::kBlackenedSteel;
    cairo_pattern_add_color_stop_rgb(boss, 0.0, light.r / 255.0, light.g / 255.0, light.b / 255.0);
    cairo_pattern_add_color_stop_rgb(boss, 1.0, dark.r / 255.0, dark.g / 255.0, dark.b / 255.0);
    cairo_set_source(cr, boss);
    cairo_arc(cr, pivot.x, pivot.y, r, 0.0, kFullTurn);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(boss);
    art::set_source(cr, art::paint::kDarkSteel);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    art::draw_text(cr, letter, pivot, layout.letter_style);
    cairo_restore(cr);
}

// A figure midway between the places the two scales give its value.
inline void draw_shared_figure(cairo_t* cr, const TwoScaleDial& dial,
                               const dial_art::Figure& figure, const TwoScaleLayout& layout) {
    const double value = figure.unit * dial.marks.value_per_unit;
    const art::Point l = dial.left.at(value, layout.figure_radius);
    const art::Point r = dial.right.at(value, layout.figure_radius);
    art::draw_text(cr, figure.text, {(l.x + r.x) / 2.0, (l.y + r.y) / 2.0}, layout.figure_style);
}

// The dial as both the face and the luminous overlay show it.
inline void draw_two_scale_dial(cairo_t* cr, const TwoScaleDial& dial,
                                const TwoScaleLayout& layout = kTwoScaleLayout) {
    const art::RoundDial disc = {.centre = dial.centre, .radius = layout.dial_radius};
    cairo_save(cr);
    art::clip_to_dial(cr, disc);
    art::draw_round_dial(cr, disc);
    dial_art::draw_scale(cr, dial.left, dial.marks, layout.scale);
    dial_art::draw_scale(cr, dial.right, dial.marks, layout.scale);
    for (const dial_art::Figure& figure : dial.marks.figures) {
        draw_shared_figure(cr, dial, figure, layout);
    }
    draw_pivot_cover(cr, dial.left.centre(), "L", layout);
    draw_pivot_cover(cr, dial.right.centre(), "R", layout);
    dial_art::draw_legends(cr, dial.centre, dial.legends);
    cairo_restore(cr);
}

// A name plate below the dial, where the face is taller than the dial.
struct NamePlate {
    std::string_view text;
    double height;
};

// The whole gauge: face (dial in its bezel, the plate below it where there
// is one), the dial alone, and the two short pointers.
inline int write_two_scale_gauge(int argc, char** argv, const LINKAGE& linkage,
                                 const dial_art::ScaleMarks& marks,
                                 std::span<const dial_art::Legend> legends,
                                 std::optional<NamePlate> plate,
                                 std::span<const Reading> readings) {
    const GAUGEHDR& gauge = art::gauge_of(linkage);
    const ELEMENT_NEEDLE& right = art::needle(gauge, kRightNeedle);
    const ELEMENT_NEEDLE& left = art::needle(gauge, kLeftNeedle);
    const art::Scale left_scale = art::Scale::of_needle_continued(left);
    const art::Scale right_scale = art::Scale::of_needle_continued(right);
    const double half = kTwoScaleDialSize / 2.0;
    const TwoScaleDial dial = {.centre = {half, half},
                               .left = left_scale,
                               .right = right_scale,
                               .marks = marks,
                               .legends = legends};

    const int face_height = kTwoScaleDialSize + (plate ? static_cast<int>(plate->height) : 0);
    art::Canvas face(kTwoScaleDialSize, face_height);
    draw_two_scale_dial(face.cr(), dial);
    art::draw_round_bezel(face.cr(), {.centre = dial.centre,
                                      .outer_radius = kTwoScaleLayout.bezel_radius,
                                      .opening_radius = kTwoScaleLayout.dial_radius});
    if (plate) {
        constexpr double kPlateInset = 30.0;
        constexpr double kPlateGap = 4.0;
        art::draw_placard(face.cr(),
                          {.outline = {.x = kPlateInset,
                                       .y = kTwoScaleDialSize + kPlateGap,
                                       .width = kTwoScaleDialSize - 2.0 * kPlateInset,
                                       .height = plate->height - 2.0 * kPlateGap}},
                          {{plate->text,
                            {.font = art::Font::kSansBold,
                             .size = 10.5,
                             .colour = art::paint::kEngraving,
                             .letter_spacing = 1.0}}});
    }
    art::Canvas overlay(kTwoScaleDialSize, kTwoScaleDialSize);
    draw_two_scale_dial(overlay.cr(), dial);
    art::Canvas right_needle(kShortNeedleWidth, kShortNeedleHeight);
    draw_short_pointer(right_needle.cr(), right);
    art::Canvas left_needle(kShortNeedleWidth, kShortNeedleHeight);
    draw_short_pointer(left_needle.cr(), left);
    return write_twin_pictures(argc, argv, linkage,
                               {.face = &face,
                                .dial_overlay = &overlay,
                                .right_needle = &right_needle,
                                .left_needle = &left_needle},
                               marks.value_per_unit, readings);
}

}  // namespace engine_art
