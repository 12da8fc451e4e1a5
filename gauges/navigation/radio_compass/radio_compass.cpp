// Radio compass: one bearing needle over a dial in tens of degrees. The
// needle is bound to token 1, but what it shows is the standalone variable of
// token 86, bound when the gauge is initialised and looked up afresh at every
// call of the needle's callback.
#include "frame/elements.h"
#include "frame/gauge_frame.h"
#include "frame/mouse_lists.h"

namespace {

enum Bitmap : std::uint32_t { kFace = 1000, kDialOverlay = 2000, kNeedle = 3000 };

enum Token : std::uint32_t {
    kNeedleToken = 1,
    kBearingToken = 86,
};

constexpr std::uint32_t kHelpId = 0xA005;

constexpr PIXPOINT kDialCentre = {136, 136};
constexpr PIXPOINT kNeedlePivot = {50, 10};
constexpr PIXPOINT kNeedleTip = {154, 10};
constexpr std::uint32_t kNoSpeedLimit = 0;

MODULE_VAR bearing_var = {.token = kBearingToken};

// Ignores the needle's own variable: the bearing, refreshed, as it comes.
double GAUGE_CALL bearing_cb(MODULE_VAR*) {
    frame::services()->lookup_var(&bearing_var);
    return bearing_var.value;
}

// No row for 90: the half turn from 0 to 180 is given by its two ends.
NONLINEARITY bearing_table[] = {
    {.face_point = {136, 36}, .value = 0.0, .degrees = 0.0},
    {.face_point = {137, 234}, .value = 180.0, .degrees = 0.0},
    {.face_point = {36, 133}, .value = 270.0, .degrees = 0.0},
    {.face_point = {134, 36}, .value = 359.0, .degrees = 0.0},
};

constinit ELEMENT_NEEDLE needle_bearing = frame::make_needle({
    .bitmap_id = kNeedle,
    .position = kDialCentre,
    .pivot = kNeedlePivot,
    .needle_tip = kNeedleTip,
    .token = kNeedleToken,
    .callback = bearing_cb,
    .table = bearing_table,
    .max_degrees_per_second = kNoSpeedLimit,
});

ELEMENT_HEADER* dial_overlay_list[] = {&needle_bearing.header, nullptr};

constinit ELEMENT_ICON dial_overlay = frame::make_dial_overlay(kDialOverlay, dial_overlay_list);

ELEMENT_HEADER* face_list[] = {&dial_overlay.header, nullptr};

constinit ELEMENT_STATIC_IMAGE face = frame::make_face(kFace, face_list);

ELEMENT_HEADER* head_element = &face.header;

constinit frame::TooltipList mouse_list = frame::make_tooltip_list(kHelpId);

MODULE_VAR* const bind_at_initialize[] = {&bearing_var, nullptr};

}  // namespace

constinit GAUGEHDR gauge_header = frame::make_gauge_header("Radio_Compass_Gauge", &head_element);

constinit const frame::GaugeModule gauge_module = {
    .head_element = &head_element,
    .mouse_list = mouse_list.data(),
    .bind_at_initialize = bind_at_initialize,
};
