/*
 * Paints instrument cases in layers with cairo: crackle finish first, then a light gradient over
 * the same path, then edges and screws on top. The round bezel and the square case both build an
 * outline with a hole, and keep a copy of it because filling with the finish clears the path. The
 * lip, screw and light helpers are shared by both, and all shading assumes light from the upper
 * left. Drawing state is saved and restored round each case, boss and screw, but cairo does not
 * save the path with it.
 */
#include "art/toolkit/instrument_case.h"

#include <algorithm>
#include <iterator>

#include "art/toolkit/colour.h"
#include "art/toolkit/crackle_finish.h"

namespace art {
namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;
constexpr double kLightShare = 0.16;  // highlight of the lit side
constexpr double kShadeShare = 0.38;  // shade of the far side
constexpr double kLipWidth = 2.2;     // bright retaining ring round the opening
constexpr double kScrewShare = 0.26;  // screw head radius, as a share of the ring width
constexpr double kRimWidth = 2.0;     // rounded outer edge of a bezel

// Slots of the screws turned this way and that, as screws are driven home.
double slot_angle(int screw) {
    constexpr double kSlotAngles[] = {0.35, -0.6, 1.1, -0.15, 0.8, -1.0, 0.05, 0.5};
    // The index wraps after the eighth angle, so screw 8 is turned like screw 0, by 0.35 radians.
    // It must not be negative.
    return kSlotAngles[screw % std::size(kSlotAngles)];
}

// The bright lip round an opening, lit from the upper left.
void draw_lip(cairo_t* cr, Point centre, double opening_radius) {
    // A stroke straddles its path, so half the width is added to keep the lip outside the opening:
    // an opening of 100 gives a path at 101.1 and a lip from 100 to 102.2.
    const double radius = opening_radius + kLipWidth / 2.0;
    cairo_pattern_t* lip = cairo_pattern_create_linear(centre.x - radius, centre.y - radius,
                                                       centre.x + radius, centre.y + radius);
    cairo_pattern_add_color_stop_rgb(lip, 0.0, 0.55, 0.56, 0.58);
    cairo_pattern_add_color_stop_rgb(lip, 1.0, 0.16, 0.16, 0.17);
    cairo_set_source(cr, lip);
    cairo_set_line_width(cr, kLipWidth);
    cairo_new_path(cr);
    cairo_arc(cr, centre.x, centre.y, radius, 0, kFullTurn);
    cairo_stroke(cr);
    cairo_pattern_destroy(lip);
}

// The rounded outer edge of a bezel: catching the light at the upper left,
// in shade at the lower right.
void draw_rim(cairo_t* cr, Point centre, double outer_radius) {
    // Here half the width is taken off, so the rim ends exactly at the bezel's edge: an outer
    // radius of 120 is stroked from 118 to 120.
    const double radius = outer_radius - kRimWidth / 2.0;
    cairo_pattern_t* rim = cairo_pattern_create_linear(centre.x - radius, centre.y - radius,
                                                       centre.x + radius, centre.y + radius);
    cairo_pattern_add_color_stop_rgba(rim, 0.0, 1, 1, 1, 0.22);
    // Nearly clear halfway, so the finish shows through between the highlight and the shade.
    cairo_pattern_add_color_stop_rgba(rim, 0.5, 1, 1, 1, 0.04);
    cairo_pattern_add_color_stop_rgba(rim, 1.0, 0, 0, 0, 0.5);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, kRimWidth);
    cairo_new_path(cr);
    cairo_arc(cr, centre.x, centre.y, radius, 0, kFullTurn);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
}

}  // namespace

void light_from_upper_left(cairo_t* cr, Rect area) {
    cairo_pattern_t* light =
        cairo_pattern_create_linear(area.x, area.y, area.x + area.width, area.y + area.height);
    cairo_pattern_add_color_stop_rgba(light, 0.0, 1, 1, 1, kLightShare);
    cairo_pattern_add_color_stop_rgba(light, 0.5, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(light, 1.0, 0, 0, 0, kShadeShare);
    cairo_set_source(cr, light);
    // The path survives for the caller, who must clear it before drawing something else. The
    // gradient stays set as the source unless the caller restores the context.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(light);
}

void rounded_rectangle(cairo_t* cr, Rect r, double corner) {
    const double half_pi = std::numbers::pi / 2.0;
    // Without a new sub-path, cairo would join the current point to the first arc with a line. The
    // four arcs run clockwise from the upper right, and cairo adds the straight sides between
    // them. The corner radius should not exceed half the shorter side, or the arcs overlap.
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.x + r.width - corner, r.y + corner, corner, -half_pi, 0);
    cairo_arc(cr, r.x + r.width - corner, r.y + r.height - corner, corner, 0, half_pi);
    cairo_arc(cr, r.x + corner, r.y + r.height - corner, corner, half_pi, 2 * half_pi);
    cairo_arc(cr, r.x + corner, r.y + corner, corner, 2 * half_pi, 3 * half_pi);
    cairo_close_path(cr);
}

void draw_boss(cairo_t* cr, const Boss& boss) {
    constexpr double kLightRadius = 1.0;
    const Point c = boss.centre;
    cairo_save(cr);
    // The gradient runs from a one-pixel circle at the light point to the boss's own edge. The
    // light offset should keep that circle inside the disc, so that the shading covers all of it.
    cairo_pattern_t* shading = cairo_pattern_create_radial(
        c.x + boss.light_offset.x, c.y + boss.light_offset.y, kLightRadius, c.x, c.y, boss.radius);
    cairo_pattern_add_color_stop_rgb(shading, 0.0, boss.light.r, boss.light.g, boss.light.b);
    cairo_pattern_add_color_stop_rgb(shading, 1.0, boss.dark.r, boss.dark.g, boss.dark.b);
    cairo_set_source(cr, shading);
    cairo_arc(cr, c.x, c.y, boss.radius, 0, kFullTurn);
    cairo_fill(cr);
    cairo_pattern_destroy(shading);
    cairo_restore(cr);
}

void draw_screw(cairo_t* cr, Point centre, double radius, double slot) {
    cairo_save(cr);
    // A dark seat round the head.
    set_source(cr, paint::kNearBlack, 0.8);
    // Shifted down and to the right, away from the light, and one pixel larger than the head, so
    // the seat shows mostly on the shaded side.
    cairo_arc(cr, centre.x + 0.4, centre.y + 0.6, radius + 1.0, 0, kFullTurn);
    cairo_fill(cr);
    // The domed head, bright towards the light.
    cairo_pattern_t* head =
        cairo_pattern_create_radial(centre.x - radius * 0.35, centre.y - radius * 0.4, radius * 0.1,
                                    centre.x, centre.y, radius);
    cairo_pattern_add_color_stop_rgb(head, 0.0, 0.78, 0.79, 0.80);
    cairo_pattern_add_color_stop_rgb(head, 0.6, 0.42, 0.43, 0.45);
    cairo_pattern_add_color_stop_rgb(head, 1.0, 0.20, 0.20, 0.21);
    cairo_set_source(cr, head);
    cairo_arc(cr, centre.x, centre.y, radius, 0, kFullTurn);
    cairo_fill(cr);
    cairo_pattern_destroy(head);
    // The slot.
    const Point a = polar(centre, slot, radius * 0.92);
    // Half a turn from the first end, so the slot passes through the centre; both ends stop at 92%
    // of the radius, inside the head's edge.
    const Point b = polar(centre, slot + std::numbers::pi, radius * 0.92);
    set_source(cr, paint::kNearBlack);
    // Small screws keep a visible slot: a radius of 3 would give 0.96 and is raised to 1, while a
    // radius of 5 gives 1.6.
    cairo_set_line_width(cr, std::max(1.0, radius * 0.32));
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void draw_round_bezel(cairo_t* cr, const RoundBezel& bezel) {
    const Point c = bezel.centre;
    const Rect area = {.x = c.x - bezel.outer_radius,
                       .y = c.y - bezel.outer_radius,
                       .width = 2 * bezel.outer_radius,
                       .height = 2 * bezel.outer_radius};
    cairo_save(cr);
    // Both circles run the same way round, so the default winding rule would fill the opening too;
    // even-odd leaves it unpainted.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y, bezel.outer_radius, 0, kFullTurn);
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.x, c.y, bezel.opening_radius, 0, kFullTurn);
    // fill_crackle clears the path, so the ring is copied here and appended again for the light to
    // cover the same shape.
    cairo_path_t* ring = cairo_copy_path(cr);
    fill_crackle(cr, area, bezel.finish_seed);
    cairo_append_path(cr, ring);
    cairo_path_destroy(ring);
    light_from_upper_left(cr, area);
    cairo_new_path(cr);
    draw_rim(cr, c, bezel.outer_radius);
    draw_lip(cr, c, bezel.opening_radius);

    const double ring_width = bezel.outer_radius - bezel.opening_radius;
    // Screws sit midway across the ring. With radii of 120 and 100 their centres lie at 110 and
    // their heads have a radius of 5.2.
    const double screw_distance = (bezel.outer_radius + bezel.opening_radius) / 2.0;
    for (int i = 0; i < bezel.screw_count; ++i) {
        // With the default four screws the angles are -135, -45, 45 and 135 degrees. A count of
        // zero skips the loop, so the division is never reached.
        const double angle = bezel.first_screw_angle + i * kFullTurn / bezel.screw_count;
        draw_screw(cr, polar(c, angle, screw_distance), ring_width * kScrewShare, slot_angle(i));
    }
    cairo_restore(cr);
}

void draw_square_case(cairo_t* cr, const SquareCase& square_case) {
    const Rect& r = square_case.outline;
    const Point c = square_case.opening_centre;
    cairo_save(cr);
    // As on the round bezel, the outline and the opening run the same way round, and even-odd is
    // what keeps the opening clear.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_path(cr);
    rounded_rectangle(cr, r, square_case.corner_radius);
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.x, c.y, square_case.opening_radius, 0, kFullTurn);
    cairo_path_t* outline = cairo_copy_path(cr);
    fill_crackle(cr, r, square_case.finish_seed);
    cairo_append_path(cr, outline);
    cairo_path_destroy(outline);
    light_from_upper_left(cr, r);
    cairo_new_path(cr);
    draw_lip(cr, c, square_case.opening_radius);

    const double inset = square_case.screw_inset;
    // The head reaches halfway from its centre to the sides: an inset of 12 gives a radius of 6
    // and leaves 6 pixels clear.
    const double screw_radius = inset * 0.5;
    const Point corners[] = {{r.x + inset, r.y + inset},
                             {r.x + r.width - inset, r.y + inset},
                             {r.x + r.width - inset, r.y + r.height - inset},
                             {r.x + inset, r.y + r.height - inset}};
    for (int i = 0; i < static_cast<int>(std::size(corners)); ++i) {
        draw_screw(cr, corners[i], screw_radius, slot_angle(i));
    }
    cairo_restore(cr);
}

}  // namespace art
