// De-icer pressure gauge: a face, the luminous dial and one needle that
// shows token 152 scaled so that 65540 units fill the 0 to 20 dial.
#include "frame/clamp_and_scale.h"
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
static_assert(frame::limits_are_scaled(kReading));

double GAUGE_CALL deicer_pressure_cb(MODULE_VAR* variable) {
    return frame::clamp_and_scale(kReading, variable->value);
}

NONLINEARITY deicer_table[] = {
    {.face_point = {33, 103}, .value = 0.0, .degrees = 0.0},
    {.face_point = {60, 47}, .value = 6.0, .degrees = 0.0},
    {.face_point = {81, 36}, .value = 8.0, .degrees = 0.0},
    {.face_point = {105, 32}, .value = 10.0, .degrees = 0.0},
    {.face_point = {175, 101}, .value = 20.0, .degrees = 0.0},
};

ELEMENT_NEEDLE needle_deicer = {
    .header = {.kind = ELEMENT_NEEDLE_KIND,
               .bitmap_id = kNeedle,
               .position = {104, 103},
               .pivot = {40, 10},
               .gauge_header = &gauge_header,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var = {.token = kPressureToken},
    .callback = deicer_pressure_cb,
    .needle_tip = {112, 10},
    .nonlinearity_table = deicer_table,
    .row_count = sizeof(deicer_table) / sizeof(deicer_table[0]),
    .max_degrees_per_second = 6,
};

ELEMENT_HEADER* dial_overlay_list[] = {&needle_deicer.header, nullptr};

ELEMENT_ICON dial_overlay = {
    .header = {.kind = ELEMENT_ICON_KIND,
               .bitmap_id = kDialOverlay,
               .gauge_header = &gauge_header,
               .next_element = dial_overlay_list,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_TRANSPARENCY},
    .frame_count = 1,
};

ELEMENT_HEADER* face_list[] = {&dial_overlay.header, nullptr};

ELEMENT_STATIC_IMAGE face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE_KIND,
               .bitmap_id = kFace,
               .gauge_header = &gauge_header,
               .next_element = face_list,
               .image_flags = IMAGE_USE_TRANSPARENCY},
};

ELEMENT_HEADER* head_element = &face.header;

}  // namespace

constinit GAUGEHDR gauge_header = frame::make_gauge_header("DeIcer_Pressure_Gauge", &head_element);

const frame::GaugeModule gauge_module = {.head_element = &head_element};
