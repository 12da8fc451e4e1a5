// A test gauge with one element of each passive kind and a needle without a
// value callback: a face with a transparent corner, a four-frame icon whose
// frame follows a variable, a luminous overlay, a needle showing its
// variable as it is, and a mouse list with two click areas side by side.
#include "frame/exports.h"
#include "frame/gauge_frame.h"

extern "C" {
// Exported under unmangled C names so that a test can look the counters up in the loaded module,
// reset them and see which callback ran.
GAUGE_EXPORT std::int32_t fixture_left_clicks = 0;
GAUGE_EXPORT std::int32_t fixture_right_clicks = 0;
}

namespace {

enum Bitmap : std::uint32_t { kFace = 1000, kIcon = 2000, kOverlay = 3000, kNeedle = 4000 };
enum Token : std::uint32_t { kIconToken = 9001, kNeedleToken = 9002 };
// The host's tooltip table must have a text for this id; the mouse test expects "Tachometer".
constexpr std::uint32_t kHelpId = 0xA020;
// The two results differ so that a caller can tell which area answered. The mouse test repeats
// both values, so change them together.
constexpr std::int32_t kLeftClickResult = 7;
constexpr std::int32_t kRightClickResult = 9;

// Hands the variable through unchanged, so a value of 2 asks for frame 2; with four frames the
// useful values are 0 to 3.
double GAUGE_CALL icon_frame_cb(MODULE_VAR* variable) {
    return variable->value;
}

std::int32_t GAUGE_CALL left_mouse_cb(PIXPOINT*, std::uint32_t) {
    ++fixture_left_clicks;
    return kLeftClickResult;
}

std::int32_t GAUGE_CALL right_mouse_cb(PIXPOINT*, std::uint32_t) {
    ++fixture_right_clicks;
    return kRightClickResult;
}

// Each point lies 16 pixels from the needle's position (24, 20). As y grows downwards, the values
// run clockwise from the right: 90 is at (24, 36), straight below.
NONLINEARITY compass_table[] = {
    {.face_point = {40, 20}, .value = 0.0},
    {.face_point = {24, 36}, .value = 90.0},
    {.face_point = {8, 20}, .value = 180.0},
    {.face_point = {24, 4}, .value = 270.0},
};

// Pivot and tip share y = 2, so the needle's axis runs level through its picture, 19 pixels from x
// = 2 to x = 21.
ELEMENT_NEEDLE needle = {
    .header = {.kind = ELEMENT_NEEDLE_KIND,
               .bitmap_id = kNeedle,
               .position = {24, 20},
               .pivot = {2, 2},
               .gauge_header = &gauge_header,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var = {.token = kNeedleToken},
    .callback = nullptr,
    .needle_tip = {21, 2},
    .nonlinearity_table = compass_table,
    .row_count = sizeof(compass_table) / sizeof(compass_table[0]),
};

// Has neither a token nor a callback, and its single frame leaves nothing to select.
ELEMENT_ICON overlay = {
    .header = {.kind = ELEMENT_ICON_KIND,
               .bitmap_id = kOverlay,
               .position = {30, 2},
               .gauge_header = &gauge_header,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_TRANSPARENCY},
    .frame_count = 1,
};

ELEMENT_ICON icon = {
    .header = {.kind = ELEMENT_ICON_KIND,
               .bitmap_id = kIcon,
               .position = {2, 28},
               .gauge_header = &gauge_header,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var = {.token = kIconToken},
    .callback = icon_frame_cb,
    .frame_count = 4,
};

// The null entry ends the list, so new elements go before it.
ELEMENT_HEADER* face_list[] = {&icon.header, &overlay.header, &needle.header, nullptr};

ELEMENT_STATIC_IMAGE face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE_KIND,
               .bitmap_id = kFace,
               .gauge_header = &gauge_header,
               .next_element = face_list,
               .image_flags = IMAGE_USE_TRANSPARENCY},
};

// A named variable is needed because the gauge header and the module description take the address
// of this pointer.
ELEMENT_HEADER* head_element = &face.header;

// The child areas stand between the parent and its end entry, and the EOL entry stops a walk over
// the list. The left box covers x 5 to 14, since 5 + 10 = 15 is where the right box starts: they
// touch without overlapping.
MOUSERECT mouse_list[] = {
    {.type = MOUSE_RECT_PARENT, .cursor = CURSOR_NONE, .help_id = kHelpId},
    {.type = MOUSE_RECT_CHILD,
     .x = 5,
     .y = 4,
     .width = 10,
     .height = 6,
     .cursor = CURSOR_HAND,
     .mouse_flags = MOUSE_LEFTSINGLE,
     .callback = left_mouse_cb},
    {.type = MOUSE_RECT_CHILD,
     .x = 15,
     .y = 4,
     .width = 6,
     .height = 6,
     .cursor = CURSOR_HAND,
     .mouse_flags = MOUSE_LEFTSINGLE,
     .callback = right_mouse_cb},
    {.type = MOUSE_RECT_END_PARENT, .cursor = CURSOR_NONE},
    {.type = MOUSE_RECT_EOL, .cursor = CURSOR_NONE},
};

}  // namespace

constinit GAUGEHDR gauge_header = frame::make_gauge_header("Fixture_Elements_Gauge", &head_element);

const frame::GaugeModule gauge_module = {.head_element = &head_element, .mouse_list = mouse_list};
