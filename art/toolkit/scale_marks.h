// What is painted on a scale: marks, figures and coloured range arcs, each
// placed by the scale at its value.
#pragma once

#include <cairo.h>

#include <string_view>

#include "art/toolkit/colour.h"
#include "art/toolkit/scale.h"
#include "art/toolkit/text.h"

namespace art {

struct MarkStyle {
    double inner_radius;
    double outer_radius;
    double width;
    Rgb colour = paint::kLuminousWhite;
};

// A mark along the direction of a value, from the inner to the outer radius.
void draw_mark(cairo_t* cr, const Scale& scale, double value, const MarkStyle& style);

// Marks at every step from one value to another, both ends included; the
// values are first + i x step, so they do not drift.
void draw_marks(cairo_t* cr, const Scale& scale, double first, double last, double step,
                const MarkStyle& style);

enum class FigureOrientation {
    kUpright,  // read with the picture upright (dials)
    kRadial,   // feet towards the centre (compass cards, which turn)
};

struct FigureStyle {
    double radius;  // of the figure's centre
    TextStyle text = {.font = Font::kCondensedBold, .size = 16.0};
    FigureOrientation orientation = FigureOrientation::kUpright;
};

// A figure centred in the direction of a value.
void draw_figure(cairo_t* cr, const Scale& scale, double value, std::string_view text,
                 const FigureStyle& style);

struct ArcStyle {
    double radius;  // of the arc's middle line
    double width;
    Rgb colour;
};

// A band along the scale from one value to another, following the scale's
// spacing between them.
void draw_range_arc(cairo_t* cr, const Scale& scale, double from, double to, const ArcStyle& style);

}  // namespace art
