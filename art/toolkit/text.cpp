/*
 * Measures and draws text through cairo, with FreeType faces loaded on first use and then kept.
 * The public calls that measure or draw save the context, select the font, take extents and
 * restore, in that order, because extents depend on the font in force. Unspaced text is handled as
 * one string and centred by its ink, while spaced text goes letter by letter and its width is a
 * sum of advances. A letter is one byte there, so spaced text and text on an arc must be ASCII.
 */
#include "art/toolkit/text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <numbers>
#include <string>

#include "art/toolkit/fail.h"

namespace art {
namespace {

// Indexed by the value of Font, so the order must match the enum.
constexpr std::array<const char*, 6> kFontFiles = {
    "DejaVuSans.ttf",          "DejaVuSans-Bold.ttf",
    "DejaVuSansCondensed.ttf", "DejaVuSansCondensed-Bold.ttf",
    "DejaVuSerif.ttf",         "DejaVuSerif-Bold.ttf",
};

// The faces live as long as the program.
cairo_font_face_t* font_face(Font font) {
    static FT_Library library = nullptr;
    static std::array<cairo_font_face_t*, kFontFiles.size()> faces = {};
    const auto index = static_cast<std::size_t>(font);
    if (faces[index] != nullptr) return faces[index];

    if (library == nullptr && FT_Init_FreeType(&library) != 0) fail("cannot start FreeType");
    const std::string path = std::string(ART_FONT_DIR) + "/" + kFontFiles[index];
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        fail("cannot load font %s", path.c_str());
    }
    // Cairo does not take over the FreeType face, so that face has to stay open for as long as the
    // cached cairo face is in use.
    faces[index] = cairo_ft_font_face_create_for_ft_face(face, 0);
    return faces[index];
}

cairo_text_extents_t extents(cairo_t* cr, std::string_view text) {
    cairo_text_extents_t result;
    // A string view need not end in a null character, which cairo relies on, hence the copy.
    cairo_text_extents(cr, std::string(text).c_str(), &result);
    return result;
}

// The letters of a text one by one, each with its advance plus the spacing.
double spaced_advance(cairo_t* cr, std::string_view text, double spacing) {
    double advance = 0.0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        advance += extents(cr, text.substr(i, 1)).x_advance + spacing;
    }
    // The gap after the last letter is no part of the width: three advances of 10 with a spacing
    // of 2 give 36 - 2 = 34.
    return advance - spacing;
}

// Shows a text from a baseline point, letter by letter when spaced.
void show(cairo_t* cr, std::string_view text, double x, double y, double spacing) {
    if (spacing == 0.0) {
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, std::string(text).c_str());
        return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, std::string(text.substr(i, 1)).c_str());
        // Steps exactly as spaced_advance adds up, so the text ends where its measured width says.
        x += extents(cr, text.substr(i, 1)).x_advance + spacing;
    }
}

}  // namespace

void use_font(cairo_t* cr, Font font, double size) {
    cairo_set_font_face(cr, font_face(font));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // With metric hinting off, advances stay fractional instead of being rounded to whole pixels.
    // The context keeps its own copy of the options, so they can be destroyed straight away.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

Point text_size(cairo_t* cr, std::string_view text, const TextStyle& style) {
    cairo_save(cr);
    use_font(cr, style.font, style.size);
    const cairo_text_extents_t ink = extents(cr, text);
    const double width =
        style.letter_spacing == 0.0 ? ink.width : spaced_advance(cr, text, style.letter_spacing);
    cairo_restore(cr);
    return {width, ink.height};
}

void draw_text(cairo_t* cr, std::string_view text, Point centre, const TextStyle& style,
               double angle) {
    cairo_save(cr);
    use_font(cr, style.font, style.size);
    set_source(cr, style.colour);
    // The origin moves to the centre before the rotation, so that the text turns about that point.
    cairo_translate(cr, centre.x, centre.y);
    cairo_rotate(cr, angle);
    const cairo_text_extents_t ink = extents(cr, text);
    // The bearing is the gap from the pen to the ink: with a bearing of 1 and a width of 20 the
    // pen starts at -11 and the ink covers -10 to 10.
    const double x = style.letter_spacing == 0.0
                         ? -ink.x_bearing - ink.width / 2.0
                         : -spaced_advance(cr, text, style.letter_spacing) / 2.0;
    show(cr, text, x, -ink.y_bearing - ink.height / 2.0, style.letter_spacing);
    cairo_restore(cr);
}

void draw_text_on_arc(cairo_t* cr, std::string_view text, Point centre, double radius,
                      double middle_angle, const TextStyle& style, bool below) {
    cairo_save(cr);
    use_font(cr, style.font, style.size);
    set_source(cr, style.colour);
    // The whole text's ink decides the baseline, so letters of every height
    // stand on one circle with the ink's middle on the radius.
    const cairo_text_extents_t ink = extents(cr, text);
    const double baseline = -ink.y_bearing - ink.height / 2.0;
    // Over the top the letters run clockwise, underneath anticlockwise.
    const double direction = below ? -1.0 : 1.0;
    // Length over radius is an angle: 40 pixels of text at radius 100 span 0.4 radians, so the
    // first letter begins 0.2 before the middle. The radius must not be zero.
    double angle =
        middle_angle - direction * spaced_advance(cr, text, style.letter_spacing) / 2.0 / radius;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view letter = text.substr(i, 1);
        const double advance = extents(cr, letter).x_advance;
        const double letter_middle = angle + direction * advance / 2.0 / radius;
        const Point at = polar(centre, letter_middle, radius);
        cairo_save(cr);
        cairo_translate(cr, at.x, at.y);
        // At the top, angle -pi/2, the added quarter turn leaves a letter upright; with below, the
        // opposite turn does the same at pi/2.
        cairo_rotate(cr, letter_middle + direction * std::numbers::pi / 2.0);
        show(cr, letter, -advance / 2.0, baseline, 0.0);
        cairo_restore(cr);
        angle += direction * (advance + style.letter_spacing) / radius;
    }
    cairo_restore(cr);
}

}  // namespace art
