// Colours of the paints an instrument is made of.
//
// Pure black (0, 0, 0) is the colour the host leaves undrawn; no paint here is
// pure black. The darkest paint that shows is kNearBlack.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace art {

struct Rgb {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;

    friend bool operator==(Rgb, Rgb) = default;
};

// A colour as one number, red highest: for sorting and looking colours up.
constexpr std::uint32_t colour_key(Rgb colour) {
    return static_cast<std::uint32_t>(colour.r) << 16 | static_cast<std::uint32_t>(colour.g) << 8 |
           colour.b;
}

// The one colour that never shows.
inline constexpr Rgb kTransparentBlack = {0, 0, 0};

namespace paint {
inline constexpr Rgb kNearBlack = {8, 8, 8};
inline constexpr Rgb kDialBlack = {14, 14, 15};
inline constexpr Rgb kCrackleBlack = {24, 24, 25};
inline constexpr Rgb kCrackleRidge = {62, 62, 64};
inline constexpr Rgb kLuminousWhite = {236, 234, 218};
inline constexpr Rgb kPointerWhite = {248, 248, 242};
inline constexpr Rgb kSteel = {160, 162, 166};
inline constexpr Rgb kDarkSteel = {58, 60, 64};
inline constexpr Rgb kBlackenedSteel = {30, 30, 33};
inline constexpr Rgb kAluminium = {190, 192, 194};
inline constexpr Rgb kEngraving = {228, 226, 214};
inline constexpr Rgb kRangeRed = {204, 42, 32};
inline constexpr Rgb kRangeGreen = {46, 172, 74};
inline constexpr Rgb kRangeYellow = {232, 190, 44};
inline constexpr Rgb kNeedleTan = {206, 170, 118};
inline constexpr Rgb kNeedleLightBlue = {148, 192, 232};
inline constexpr Rgb kLampRed = {200, 30, 24};
inline constexpr Rgb kLampGreen = {40, 180, 70};
inline constexpr Rgb kLampAmber = {236, 150, 30};
}  // namespace paint

// Paint with a colour, optionally see-through.
inline void set_source(cairo_t* cr, Rgb colour, double alpha = 1.0) {
    constexpr double kFull = 255.0;
    cairo_set_source_rgba(cr, colour.r / kFull, colour.g / kFull, colour.b / kFull, alpha);
}

// A colour moved towards another by a share from 0 (unchanged) to 1 (the other).
constexpr Rgb mix(Rgb from, Rgb to, double share) {
    auto channel = [share](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(a + (b - a) * share + 0.5);
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

}  // namespace art
