// The needle pictures of the twin-engine gauges, drawn pointing right along
// the pivot's row.
//
// The long needles of the round dials carry a light disc with the engine's
// letter, upright when the needle points up; the right engine's disc sits
// nearer the hub than the left's, so both letters show when one needle lies
// over the other. The short pointers of the two-scale dials are a plain
// white bar from 36 to 63 pixels out: the rest of their picture is left
// undrawn, so they seem to come out from under the covers at their pivots.
#pragma once

#include <cairo.h>

#include <numbers>
#include <optional>
#include <string_view>

#include "art/toolkit/art.h"

namespace engine_art {

// Disc centres, in pixels out from the hub.
inline constexpr double kRightDiscOut = 33.0;
inline constexpr double kLeftDiscOut = 57.0;
inline constexpr double kDiscRadius = 8.0;
// Between the hub and its disc a needle is a thin dark shaft; past the disc
// it is the white pointer. The left needle, drawn over the right one, leaves
// its shaft out across the right needle's disc, so the R stays whole when
// the needles lie over each other.
inline constexpr double kShaftWidth = 1.8;
inline constexpr double kShaftClearance = 1.0;

struct NeedleLetter {
    std::string_view letter;
    double disc_out;
    std::optional<double> disc_under;  // the disc of the needle beneath, kept clear
};

inline constexpr NeedleLetter kRightLetter = {.letter = "R", .disc_out = kRightDiscOut};
inline constexpr NeedleLetter kLeftLetter = {
    .letter = "L", .disc_out = kLeftDiscOut, .disc_under = kRightDiscOut};

// Adds a stretch of the shaft along the needle's row.
inline void add_shaft(cairo_t* cr, art::Point hub, double from, double to) {
    cairo_rectangle(cr, from, hub.y - kShaftWidth / 2.0, to - from, kShaftWidth);
}

// The tail behind the hub, short enough that its counterweight stays clear of
// the legends whichever way the needle points.
inline constexpr double kLetteredNeedleTail = 20.0;

inline void draw_lettered_needle(cairo_t* cr, const ELEMENT_NEEDLE& needle,
                                 const NeedleLetter& letter) {
    const PIXPOINT pivot = needle.header.pivot;
    const art::Point hub = art::pixel_centre(pivot);
    const art::Point disc = {hub.x + letter.disc_out, hub.y};
    art::draw_needle(cr, {.pivot = pivot,
                          .pointer_end = needle.needle_tip.x + 1.0,
                          .pointer_width = 4.4,
                          .tip_width = 1.2,
                          .tail_end = pivot.x - kLetteredNeedleTail,
                          .tail_width = 4.0,
                          .hub_radius = 6.5,
                          .counterweight_radius = 5.0});
    cairo_save(cr);
    // The pointer's inner part gives way to the shaft.
    const double clear_from = hub.x + 5.0;
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, clear_from, 0.0, disc.x - clear_from, hub.y * 2.0);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    art::set_source(cr, art::paint::kDarkSteel);
    if (letter.disc_under) {
        const double keep_clear = kDiscRadius + kShaftClearance;
        add_shaft(cr, hub, clear_from, hub.x + *letter.disc_under - keep_clear);
        add_shaft(cr, hub, hub.x + *letter.disc_under + keep_clear, disc.x);
    } else {
        add_shaft(cr, hub, clear_from, disc.x);
    }
    cairo_fill(cr);
    // The disc, its rim darkened a little, and the letter, turned a quarter
    // clockwise so it stands upright when the needle points up.
    art::set_source(cr, art::paint::kPointerWhite);
    cairo_arc(cr, disc.x, disc.y, kDiscRadius, 0.0, 2.0 * std::numbers::pi);
    cairo_fill_preserve(cr);
    art::set_source(cr, art::paint::kSteel);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    art::draw_text(cr, letter.letter, disc,
                   {.font = art::Font::kSansBold, .size = 11.5, .colour = art::paint::kNearBlack},
                   std::numbers::pi / 2.0);
    cairo_restore(cr);
}

// From the first drawn column to the tip point's column, both included.
inline constexpr double kShortPointerStart = 41.0;
inline constexpr double kShortPointerWidth = 3.4;
inline constexpr double kShortPointerTipWidth = 1.2;

inline void draw_short_pointer(cairo_t* cr, const ELEMENT_NEEDLE& needle) {
    const double row = needle.header.pivot.y + 0.5;
    const double end = needle.needle_tip.x + 1.0;
    const double half = kShortPointerWidth / 2.0;
    const double tip_half = kShortPointerTipWidth / 2.0;
    const double taper_start = end - 6.0;
    cairo_save(cr);
    art::set_source(cr, art::paint::kPointerWhite);
    cairo_move_to(cr, kShortPointerStart, row - half);
    cairo_line_to(cr, taper_start, row - half);
    cairo_line_to(cr, end, row - tip_half);
    cairo_line_to(cr, end, row + tip_half);
    cairo_line_to(cr, taper_start, row + half);
    cairo_line_to(cr, kShortPointerStart, row + half);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace engine_art
