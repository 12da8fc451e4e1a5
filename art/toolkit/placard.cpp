/*
 * Paints a plate with its finish, a dark edge, optional screws and centred lettering, each over
 * the one before. The lettering is measured in one pass and placed in a second, since the gaps
 * depend on the total height of all lines.
 */
#include "art/toolkit/placard.h"

#include "art/toolkit/crackle_finish.h"
#include "art/toolkit/instrument_case.h"

namespace art {
namespace {

constexpr double kBrushLines = 0.06;  // darkness of the brushing strokes
constexpr double kEdgeShade = 0.45;   // darkness of the plate's bevelled edge
constexpr double kScrewSlot = 0.3;

void fill_plate(cairo_t* cr, const Placard& placard) {
    const Rect& r = placard.outline;
    rounded_rectangle(cr, r, placard.corner_radius);
    // Filling consumes the current path, so a copy is kept to lay the same outline again. Both
    // ways out of the function must destroy it.
    cairo_path_t* outline = cairo_copy_path(cr);
    if (placard.finish == PlateFinish::kCrackle) {
        fill_crackle(cr, r, placard.finish_seed);
        cairo_append_path(cr, outline);
        light_from_upper_left(cr, r);
        cairo_new_path(cr);
        cairo_path_destroy(outline);
        return;
    }
    set_source(cr, paint::kAluminium);
    cairo_fill(cr);
    // Brushing: faint lines along the plate, spaced by a fixed rhythm.
    cairo_save(cr);
    // Clipping keeps the strokes inside the rounded corners; the restore below lifts the clip.
    cairo_append_path(cr, outline);
    cairo_clip(cr);
    cairo_set_line_width(cr, 0.6);
    for (int i = 0; i < static_cast<int>(r.height); i += 2) {
        // For even i the factor runs 0, 4, 3, 2, 1 and repeats every ten rows, giving opacities of
        // 0, 0.06, 0.045, 0.03 and 0.015.
        set_source(cr, paint::kNearBlack, kBrushLines * ((i * 7) % 5) / 4.0);
        cairo_move_to(cr, r.x, r.y + i + 0.5);
        cairo_line_to(cr, r.x + r.width, r.y + i + 0.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_path_destroy(outline);
}

void shade_edge(cairo_t* cr, const Placard& placard) {
    const Rect& r = placard.outline;
    cairo_save(cr);
    set_source(cr, paint::kNearBlack, kEdgeShade);
    cairo_set_line_width(cr, 1.0);
    // Inset by half the line's width so that the whole stroke falls within the plate.
    rounded_rectangle(
        cr, {.x = r.x + 0.5, .y = r.y + 0.5, .width = r.width - 1.0, .height = r.height - 1.0},
        placard.corner_radius);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

void draw_placard(cairo_t* cr, const Placard& placard, std::initializer_list<PlacardLine> lines) {
    const Rect& r = placard.outline;
    cairo_save(cr);
    // The path isn't part of what cairo_save keeps, so anything the caller left in it is dropped
    // here.
    cairo_new_path(cr);
    fill_plate(cr, placard);
    shade_edge(cr, placard);

    if (placard.screw_radius > 0.0) {
        // A radius of 3 puts each screw's centre 6.6 in from its end of the plate.
        const double inset = placard.screw_radius * 2.2;
        const double y = r.y + r.height / 2.0;
        draw_screw(cr, {r.x + inset, y}, placard.screw_radius, kScrewSlot);
        draw_screw(cr, {r.x + r.width - inset, y}, placard.screw_radius, -kScrewSlot);
    }

    // Lines spread evenly: equal gaps above, between and below their ink.
    double ink_height = 0.0;
    for (const PlacardLine& line : lines) ink_height += text_size(cr, line.text, line.style).y;
    // One more gap than lines: inks of 10 and 6 on a plate 40 high leave (40 - 16) / 3 = 8 for
    // each gap. The extra one also keeps the divisor above zero when there are no lines.
    const double gap = (r.height - ink_height) / (lines.size() + 1);
    double y = r.y + gap;
    for (const PlacardLine& line : lines) {
        const double height = text_size(cr, line.text, line.style).y;
        draw_text(cr, line.text, {r.x + r.width / 2.0, y + height / 2.0}, line.style);
        y += height + gap;
    }
    cairo_restore(cr);
}

}  // namespace art
