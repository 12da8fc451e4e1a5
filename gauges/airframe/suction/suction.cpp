// Suction gauge: a face, the luminous dial printed 0 to 10 and one needle
// that shows token 353 held within 0 to 4.2, so it never reaches the
// table's last row.
#include "frame/clamp_and_scale.h"
#include "frame/elements.h"
#include "frame/gauge_frame.h"
#include "frame/mouse_lists.h"

namespace {

// Builds the gauge as static data linked from the inside out: the needle sits in the dial
// overlay's list, the overlay in the face's, and a head pointer leads to the face. The needle's
// callback turns the variable's value into the reading.
enum Bitmap : std::uint32_t { kFace = 1000, kDialOverlay = 2000, kNeedle = 3000 };
constexpr std::uint32_t kSuctionToken = 353;
constexpr std::uint32_t kHelpId = 0xA036;

// Each result equals its bound, so 5.0 reads 4.2 and -1.0 reads 0.0.
constexpr frame::ClampAndScale kReading = {
    .upper = {.bound = 4.2, .result = 4.2},
    .lower = frame::Limit{.bound = 0.0, .result = 0.0},
};
static_assert(frame::limits_are_scaled(kReading));

double GAUGE_CALL suction_pressure_cb(MODULE_VAR* variable) {
    return frame::clamp_and_scale(kReading, variable->value);
}

// Rows ascend by value; the top reading, 4.2, lies 0.2 / 6 = 1/30 of the way from the 4.0 row to
// the 10.0 row.
NONLINEARITY suction_table[] = {
    {.face_point = {71, 165}, .value = 0.0, .degrees = 0.0},
    {.face_point = {34, 105}, .value = 2.0, .degrees = 0.0},
    {.face_point = {63, 48}, .value = 4.0, .degrees = 0.0},
    {.face_point = {137, 64}, .value = 10.0, .degrees = 0.0},
};

constinit ELEMENT_NEEDLE needle_suction = frame::make_needle({
    .bitmap_id = kNeedle,
    .position = {103, 104},
    .pivot = {40, 10},
    .needle_tip = {112, 10},
    .token = kSuctionToken,
    .callback = suction_pressure_cb,
    .table = suction_table,
    .max_degrees_per_second = 6,
});

// The null ends the list, so another child goes before it.
ELEMENT_HEADER* dial_overlay_list[] = {&needle_suction.header, nullptr};

constinit ELEMENT_ICON dial_overlay = frame::make_dial_overlay(kDialOverlay, dial_overlay_list);

ELEMENT_HEADER* face_list[] = {&dial_overlay.header, nullptr};

constinit ELEMENT_STATIC_IMAGE face = frame::make_face(kFace, face_list);

ELEMENT_HEADER* head_element = &face.header;

constinit frame::TooltipList mouse_list = frame::make_tooltip_list(kHelpId);

}  // namespace

constinit GAUGEHDR gauge_header = frame::make_gauge_header("Suction_Pressure_Gauge", &head_element);

// Takes the same head pointer as the header; keep the two in step.
constinit const frame::GaugeModule gauge_module = {
    .head_element = &head_element,
    .mouse_list = mouse_list.data(),
};
