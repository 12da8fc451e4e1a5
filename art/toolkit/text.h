// Lettering in the DejaVu fonts, loaded from their files so every machine
// draws the same glyphs, unhinted, with grey antialiasing.
#pragma once

#include <cairo.h>

#include <string_view>

#include "art/toolkit/colour.h"
#include "art/toolkit/geometry.h"

namespace art {

enum class Font {
    kSans,
    kSansBold,
    kCondensed,
    kCondensedBold,
    kSerif,
    kSerifBold,
};

struct TextStyle {
    Font font = Font::kSansBold;
    double size = 12.0;  // em size in pixels
    Rgb colour = paint::kLuminousWhite;
    double letter_spacing = 0.0;  // extra pixels after each letter
};

// Selects the font on a context, with the options that keep drawing the same
// everywhere.
void use_font(cairo_t* cr, Font font, double size);

// Width and height of the ink of a text, as drawn by draw_text.
Point text_size(cairo_t* cr, std::string_view text, const TextStyle& style);

// Draws a text with the centre of its ink on a point, turned by an angle
// (radians, clockwise) about that point.
void draw_text(cairo_t* cr, std::string_view text, Point centre, const TextStyle& style,
               double angle = 0.0);

// Draws a text along a circle around a centre, its middle at an angle, letters
// upright as seen from the centre (reading clockwise, over the top) or, with
// `below`, as seen from outside the circle's lower half (reading anticlockwise).
void draw_text_on_arc(cairo_t* cr, std::string_view text, Point centre, double radius,
                      double middle_angle, const TextStyle& style, bool below = false);

}  // namespace art
