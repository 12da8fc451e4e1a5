// Pictures of the cabin sound switch: a face that shows nothing (every pixel
// pure black), and the switch itself, a small crackle-finish plate with a
// toggle lever, thrown down (off) and up (on).
#include "art/toolkit/art.h"
#include "art/toolkit/crackle_finish.h"
#include "frame/exports.h"

namespace {

using namespace art;

enum Bitmap : std::uint32_t { kFace = 1000, kSwitchOff = 2000, kSwitchOn = 2003 };

constexpr int kWidth = 29;
constexpr int kHeight = 47;

constexpr Rect kPlate = {.x = 0.5, .y = 0.5, .width = kWidth - 1.0, .height = kHeight - 1.0};
constexpr double kPlateCorner = 4.0;
constexpr Rect kLeverArea = {.x = 2.0, .y = 9.0, .width = kWidth - 4.0, .height = kHeight - 18.0};
constexpr TextStyle kMarking = {
    .font = Font::kCondensedBold, .size = 7.0, .colour = paint::kEngraving};
constexpr Point kOnAt = {kWidth / 2.0, 5.5};
constexpr Point kOffAt = {kWidth / 2.0, kHeight - 5.0};

void draw_switch(const Canvas& canvas, bool on) {
    cairo_t* cr = canvas.cr();
    rounded_rectangle(cr, kPlate, kPlateCorner);
    fill_crackle(cr, kPlate, 3);
    draw_text(cr, "ON", kOnAt, kMarking);
    draw_text(cr, "OFF", kOffAt, kMarking);
    draw_lever_switch(cr, kLeverArea, on);
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing painted: every pixel stays pure black, which the host leaves undrawn.
    Canvas face(kWidth, kHeight);
    Canvas off(kWidth, kHeight);
    draw_switch(off, false);
    Canvas on(kWidth, kHeight);
    draw_switch(on, true);

    const Picture pictures[] = {
        {.id = kFace, .canvas = &face},
        {.id = kSwitchOff, .canvas = &off},
        {.id = kSwitchOn, .canvas = &on},
    };
    const PreviewState previews[] = {
        {"off", {{kSwitchOff, 0.0}}},
        {"on", {{kSwitchOff, 1.0}}},
    };
    return write_pictures(argc, argv, Linkage, pictures, previews);
}
