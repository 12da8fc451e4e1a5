// The round dial of the twin-engine gauges whose two needles turn about its
// centre (tachometer, manifold pressure, oil pressure): one scale read by
// both needles, its marks placed from the needles' shared table, so each
// needle points at the painted mark for its value.
#pragma once

#include <cairo.h>

#include <span>

#include "art/toolkit/art.h"
#include "art/toolkit/marked_dial.h"
#include "gauges/engine/art/needles.h"
#include "gauges/engine/art/pictures.h"

namespace engine_art {

// Sized for the 302-pixel dials and their 109-pixel needles, whose tips
// reach the inner end of the major marks.
inline constexpr dial_art::MarkedDialLayout kRoundDialLayout = {
    .bezel_radius = 147.0,
    .dial_radius = 126.0,
    .scale = {.minor_mark_inner = 111.0,
              .major_mark_inner = 101.0,
              .mark_outer = 120.0,
              .minor_mark_width = 1.6,
              .major_mark_width = 3.4,
              .marking_radius = 116.0,
              .marking_width = 6.0},
    .figure_radius = 80.0,
    .figure_style = {.font = art::Font::kCondensedBold, .size = 19.0},
};

inline constexpr int kRoundFaceSize = 302;
inline constexpr int kLetteredNeedleWidth = 165;
inline constexpr int kLetteredNeedleHeight = 21;

// A whole round-dial gauge: its scale placed from the left needle's table
// (both needles share it), carried on past the table's ends where the dial
// is marked further than the needles turn.
inline int write_round_gauge(int argc, char** argv, const LINKAGE& linkage,
                             const dial_art::ScaleMarks& marks,
                             std::span<const dial_art::Legend> legends,
                             std::span<const Reading> readings) {
    const GAUGEHDR& gauge = art::gauge_of(linkage);
    const ELEMENT_NEEDLE& right = art::needle(gauge, kRightNeedle);
    const ELEMENT_NEEDLE& left = art::needle(gauge, kLeftNeedle);
    const art::Scale scale = art::Scale::of_needle_continued(left);

    art::Canvas face(kRoundFaceSize, kRoundFaceSize);
    dial_art::draw_marked_face(face.cr(), scale, marks, legends, kRoundDialLayout);
    art::Canvas overlay(kRoundFaceSize, kRoundFaceSize);
    dial_art::draw_marked_dial(overlay.cr(), scale, marks, legends, kRoundDialLayout);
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
