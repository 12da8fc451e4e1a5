// What the two dual-engine gauges' pictures share: the round case their dial
// sits in, and the two needles, tan with a disc carrying 1 for the first
// engine and light blue with a disc carrying 2 for the second.
#pragma once

#include <cstdint>
#include <string_view>

#include "art/toolkit/art.h"

namespace dual_engine_art {

// Everything the face of either gauge carries besides its scale: the dial,
// the bezel with its screws, and the legends in the middle of the dial.
struct DialLegends {
    std::string_view upper;  // above the hub
    std::string_view lower;  // below the hub
};

// The radii of the scale, around the needles' position.
inline constexpr double kMarkOuterRadius = 128.0;
inline constexpr double kMajorMarkInnerRadius = 112.0;
inline constexpr double kMiddleMarkInnerRadius = 117.0;
inline constexpr double kMinorMarkInnerRadius = 121.0;
inline constexpr double kFigureRadius = 97.0;
inline constexpr double kArcRadius = 131.5;
inline constexpr double kArcWidth = 5.0;

// The dial and bezel, centred on the needles' position.
void draw_face_case(const art::Canvas& face, art::Point centre);

void draw_legends(const art::Canvas& face, art::Point centre, const DialLegends& legends);

enum class Engine { kFirst, kSecond };

// A needle picture of the size and along the row the needle's records give.
void draw_engine_needle(const art::Canvas& canvas, const ELEMENT_NEEDLE& needle, Engine engine);

}  // namespace dual_engine_art
