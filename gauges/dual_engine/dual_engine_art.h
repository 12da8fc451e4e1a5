// What the two dual-engine gauges' pictures share: the round case their dial
// sits in, the styles their scales are marked in, the legends in the middle
// of the dial, and the two needles, tan with a disc carrying 1 for the first
// engine and light blue with a disc carrying 2 for the second. Each gauge
// draws only its own scale.
#pragma once

#include <cairo.h>

#include <span>
#include <string_view>

#include "art/toolkit/art.h"

namespace dual_engine_art {

// The radii of the scale, around the needles' position.
inline constexpr double kMarkOuterRadius = 128.0;
inline constexpr double kMajorMarkInnerRadius = 112.0;
inline constexpr double kMiddleMarkInnerRadius = 117.0;
inline constexpr double kMinorMarkInnerRadius = 121.0;
inline constexpr double kFigureRadius = 97.0;
inline constexpr double kArcRadius = 131.5;
inline constexpr double kArcWidth = 5.0;

inline constexpr art::MarkStyle kMajorMarks = {
    .inner_radius = kMajorMarkInnerRadius, .outer_radius = kMarkOuterRadius, .width = 2.6};
inline constexpr art::MarkStyle kMiddleMarks = {
    .inner_radius = kMiddleMarkInnerRadius, .outer_radius = kMarkOuterRadius, .width = 2.0};
inline constexpr art::MarkStyle kMinorMarks = {
    .inner_radius = kMinorMarkInnerRadius, .outer_radius = kMarkOuterRadius, .width = 1.2};
// A red line from the major marks' inner end out across the range bands.
inline constexpr art::MarkStyle kLimitMark = {.inner_radius = kMajorMarkInnerRadius,
                                              .outer_radius = kArcRadius + 3.0,
                                              .width = 3.0,
                                              .colour = art::paint::kRangeRed};
inline constexpr art::FigureStyle kFigures = {
    .radius = kFigureRadius, .text = {.font = art::Font::kCondensedBold, .size = 19.0}};

// The normal range in green and the range on from its end in yellow, as
// bands outside the marks.
void draw_range_bands(cairo_t* cr, const art::Scale& scale, double green_from, double green_to,
                      double yellow_to);

// The legends in the middle of the dial.
struct DialLegends {
    std::string_view name;   // what the dial shows
    std::string_view units;  // what it is read in
};

// Both engines' readings, for a preview.
struct Reading {
    const char* name;
    double engine1;
    double engine2;
};

// The gauge's own scale, drawn on its face.
using DrawScale = void (*)(cairo_t* cr, const art::Scale& scale);

// The whole gauge, its scale placed from the first engine's needle: the face
// (case, scale, legends) and both needles, stored with previews of both
// engines' readings.
int write_gauge(int argc, char** argv, const LINKAGE& linkage, DrawScale draw_scale,
                const DialLegends& legends, std::span<const Reading> readings);

}  // namespace dual_engine_art
