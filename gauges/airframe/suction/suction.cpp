// Suction gauge: a face, the luminous dial printed 0 to 10 and one needle
// that shows token 353 held within 0 to 4.2, so it never reaches the
// table's last row.
#include "frame/clamp_and_scale.h"
#include "frame/gauge_frame.h"
#include "frame/mouse_lists.h"

namespace {

enum Bitmap : std::uint32_t { kFace = 1000, kDialOverlay = 2000, kNeedle = 3000 };
constexpr std::uint32_t kSuctionToken = 353;
constexpr std::uint32_t kHelpId = 0xA036;

constexpr frame::ClampAndScale kReading = {
    .upper = {.bound = 4.2, .result = 4.2},
    .lower = frame::Limit{.bound = 0.0, .result = 0.0},
};
static_assert(frame::limits_are_scaled(kReading));

double GAUGE_CALL suction_pressure_cb(MODULE_VAR* variable) {
    return frame::clamp_and_scale(kReading, variable->value);
}

NONLINEARITY suction_table[] = {
    {.face_point = {71, 165}, .value = 0.0, .degrees = 0.0},
    {.face_point = {34, 105}, .value = 2.0, .degrees = 0.0},
    {.face_point = {63, 48}, .value = 4.0, .degrees = 0.0},
    {.face_point = {137, 64}, .value = 10.0, .degrees = 0.0},
};

ELEMENT_NEEDLE needle_suction = {
    .header = {.kind = ELEMENT_NEEDLE_KIND,
               .bitmap_id = kNeedle,
               .position = {103, 104},
               .pivot = {40, 10},
               .gauge_header = &gauge_header,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var = {.token = kSuctionToken},
    .callback = suction_pressure_cb,
    .needle_tip = {112, 10},
    .nonlinearity_table = suction_table,
    .row_count = sizeof(suction_table) / sizeof(suction_table[0]),
    .max_degrees_per_second = 6,
};

ELEMENT_HEADER* dial_overlay_list[] = {&needle_suction.header, nullptr};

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

constinit frame::TooltipList mouse_list = frame::make_tooltip_list(kHelpId);

}  // namespace

constinit GAUGEHDR gauge_header = frame::make_gauge_header("Suction_Pressure_Gauge", &head_element);

constinit const frame::GaugeModule gauge_module = {
    .head_element = &head_element,
    .mouse_list = mouse_list.data(),
};
