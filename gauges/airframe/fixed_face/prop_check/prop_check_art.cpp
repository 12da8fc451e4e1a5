// Art of the propeller check placard: a tall plate with a lamp for each
// engine's propeller above and below a placard of the run-up checks.
#include "art/toolkit/art.h"
#include "art/toolkit/crackle_finish.h"
#include "frame/exports.h"

namespace {

// The id must equal kFace in fixed_face.h, which face_alone() puts in the element record. No id
// 2000 appears, because the shared test requires a face without an overlay to lack that bitmap.
enum Bitmap : std::uint32_t { kFace = 1000 };

constexpr int kFaceWidth = 142;
constexpr int kFaceHeight = 428;

// One pixel is left free on every side, so the plate spans 1 to 141 across and 1 to 427 down. With
// the rounded corners this keeps the bitmap's own corners outside the plate; the shared test
// expects them black.
constexpr art::Rect kPlate = {
    .x = 1.0, .y = 1.0, .width = kFaceWidth - 2.0, .height = kFaceHeight - 2.0};
constexpr double kPlateCorner = 10.0;
constexpr double kScrewRadius = 4.0;
constexpr double kScrewInset = 10.0;

constexpr double kLampRadius = 30.0;
constexpr double kLampFromEnd = 52.0;   // lamp centres from the top and bottom
constexpr double kLampLabelGap = 42.0;  // from a lamp's centre to its label

constexpr art::TextStyle kLampLabel = {.font = art::Font::kSansBold,
                                       .size = 10.0,
                                       .colour = art::paint::kEngraving,
                                       .letter_spacing = 1.0};
constexpr art::TextStyle kHeading = {.font = art::Font::kSansBold,
                                     .size = 11.0,
                                     .colour = art::paint::kNearBlack,
                                     .letter_spacing = 1.0};
constexpr art::TextStyle kLine = {
    .font = art::Font::kCondensedBold, .size = 9.5, .colour = art::paint::kNearBlack};

// The mounting plate, in the cases' crackle finish, a screw in each corner.
void draw_mounting_plate(cairo_t* cr) {
    cairo_save(cr);
    cairo_new_path(cr);
    art::rounded_rectangle(cr, kPlate, kPlateCorner);
    // The outline is copied so that the shading can use the same shape after the crackle fill,
    // whatever that fill does to the current path.
    cairo_path_t* outline = cairo_copy_path(cr);
    art::fill_crackle(cr, kPlate, 3);
    cairo_append_path(cr, outline);
    // Appending copies the segments into the context, so the copy, owned by this function, can be
    // freed before the path is used.
    cairo_path_destroy(outline);
    art::light_from_upper_left(cr, kPlate);
    // The path is not part of the state that cairo_save and cairo_restore handle, so it is cleared
    // here to keep the outline out of later drawing.
    cairo_new_path(cr);
    // Screw centres are measured from the plate's edges, not the bitmap's: x is 11 or 131, y is 11
    // or 417.
    const double left = kPlate.x + kScrewInset;
    const double right = kPlate.x + kPlate.width - kScrewInset;
    const double top = kPlate.y + kScrewInset;
    const double bottom = kPlate.y + kPlate.height - kScrewInset;
    art::draw_screw(cr, {left, top}, kScrewRadius, 0.4);
    art::draw_screw(cr, {right, top}, kScrewRadius, -0.7);
    art::draw_screw(cr, {left, bottom}, kScrewRadius, 1.0);
    art::draw_screw(cr, {right, bottom}, kScrewRadius, -0.2);
    cairo_restore(cr);
}

void draw_lamps(cairo_t* cr) {
    const double x = kFaceWidth / 2.0;
    const double top = kLampFromEnd;
    // Lamp centres lie at y 52 and 376, the same distance from either end.
    const double bottom = kFaceHeight - kLampFromEnd;
    art::draw_lamp(cr, {.centre = {x, top}, .radius = kLampRadius, .lens = art::paint::kLampAmber});
    art::draw_text(cr, "LEFT PROP", {x, top + kLampLabelGap}, kLampLabel);
    art::draw_lamp(cr,
                   {.centre = {x, bottom}, .radius = kLampRadius, .lens = art::paint::kLampAmber});
    // The gap is subtracted here and added for the upper lamp, so both labels face the middle, at
    // y 94 and 334.
    art::draw_text(cr, "RIGHT PROP", {x, bottom - kLampLabelGap}, kLampLabel);
}

void draw_check_placard(cairo_t* cr) {
    constexpr double kInset = 10.0;
    // The top is 52 + 42 + 12 = 106 and the height 428 - 2 * 106 = 216, so the placard ends at
    // 322, 12 short of the lower label's position. Changing the lamp constants moves lamps, labels
    // and placard together.
    constexpr double kTop = kLampFromEnd + kLampLabelGap + 12.0;
    art::draw_placard(cr,
                      {.outline = {.x = kInset,
                                   .y = kTop,
                                   .width = kFaceWidth - 2.0 * kInset,
                                   .height = kFaceHeight - 2.0 * kTop},
                       .finish = art::PlateFinish::kAluminium,
                       .screw_radius = 0.0},
                      {{"PROPELLER", kHeading},
                       {"CHECK", kHeading},
                       {"RUN UP TO 1700 R.P.M.", kLine},
                       {"PROP. LOW R.P.M.:", kLine},
                       {"DROP 300 R.P.M.", kLine},
                       {"PROP. HIGH R.P.M.", kLine},
                       {"FEATHER: LAMP ON,", kLine},
                       {"DROP 300 R.P.M.", kLine},
                       {"UNFEATHER", kLine}});
}

}  // namespace

int main(int argc, char** argv) {
    art::Canvas face(kFaceWidth, kFaceHeight);
    // The plate goes first because it covers the whole face and would paint over the lamps and
    // placard.
    draw_mounting_plate(face.cr());
    draw_lamps(face.cr());
    draw_check_placard(face.cr());

    // The picture holds only a pointer to the canvas, which must therefore outlive write_pictures.
    const art::Picture pictures[] = {{.id = kFace, .canvas = &face}};
    // One preview without settings is enough, as nothing on this face moves.
    const art::PreviewState previews[] = {{.name = "face", .settings = {}}};
    return art::write_pictures(argc, argv, Linkage, pictures, previews);
}
