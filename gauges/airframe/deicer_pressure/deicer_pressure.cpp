// De-icer pressure gauge: a face, the luminous dial and one needle that
// shows token 152 scaled so that 65540 units fill the 0 to 20 dial.
#include "frame/clamp_and_scale.h"
#include "frame/elements.h"
#include "frame/gauge_frame.h"

namespace {

enum Bitmap : std::uint32_t { kFace = 1000, kDialOverlay = 2000, kNeedle = 3000 };
constexpr std::uint32_t kPressureToken = 152;

// 65540 units fill the 0 to 20 dial: the upper bound is the divisor times 20.
constexpr frame::ClampAndScale kReading = {
    .upper = {.bound = 65540.0, .result = 20.0},
    .lower = frame::Limit{.bound = 0.0, .result = 0.0},
    .scaling = frame::Scaling::kDivide,
    .factor = 3277.0,
};
// Checked while compiling: 65540 / 3277 is 20 and 0 / 3277 is 0, so the reading does not jump
// where a limit takes over.
static_assert(frame::limits_are_scaled(kReading));

// Returns dial units, the same scale as the table's values: 32770 units give 10, the row at {105,
// 32}.
double GAUGE_CALL deicer_pressure_cb(MODULE_VAR* variable) {
    return frame::clamp_and_scale(kReading, variable->value);
}

// Values rise from row to row. Seen from the needle's position {104, 103}, 0 lies straight left,
// 10 almost straight up and 20 almost straight right.
NONLINEARITY deicer_table[] = {
    {.face_point = {33, 103}, .value = 0.0, .degrees = 0.0},
    {.face_point = {60, 47}, .value = 6.0, .degrees = 0.0},
    {.face_point = {81, 36}, .value = 8.0, .degrees = 0.0},
    {.face_point = {105, 32}, .value = 10.0, .degrees = 0.0},
    {.face_point = {175, 101}, .value = 20.0, .degrees = 0.0},
};

// Pivot and tip share row 10 of the bitmap, 72 pixels apart.
constinit ELEMENT_NEEDLE needle_deicer = frame::make_needle({
    .bitmap_id = kNeedle,
    .position = {104, 103},
    .pivot = {40, 10},
    .needle_tip = {112, 10},
    .token = kPressureToken,
    .callback = deicer_pressure_cb,
    .table = deicer_table,
    .max_degrees_per_second = 6,
});

// The lists end in nullptr and are built from the innermost element outwards, since each takes the
// address of the one before: needle in overlay, overlay in face.
ELEMENT_HEADER* dial_overlay_list[] = {&needle_deicer.header, nullptr};

constinit ELEMENT_ICON dial_overlay = frame::make_dial_overlay(kDialOverlay, dial_overlay_list);

ELEMENT_HEADER* face_list[] = {&dial_overlay.header, nullptr};

constinit ELEMENT_STATIC_IMAGE face = frame::make_face(kFace, face_list);

ELEMENT_HEADER* head_element = &face.header;

}  // namespace

constinit GAUGEHDR gauge_header = frame::make_gauge_header("DeIcer_Pressure_Gauge", &head_element);

constinit const frame::GaugeModule gauge_module = {.head_element = &head_element};
