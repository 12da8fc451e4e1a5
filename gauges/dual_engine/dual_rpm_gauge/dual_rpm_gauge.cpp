// Dual tachometer: both engines' speed on one dial. Each needle's reading is
// its own variable times its engine's scale variable over 65536, held within
// 0 to 4500.
#include "frame/clamp_and_scale.h"
#include "gauges/dual_engine/dual_engine_gauge.h"

namespace {

// Every token of the second engine is the first engine's plus this.
constexpr std::uint32_t kSecondEngine = 35;

enum Token : std::uint32_t {
    kRpmToken1 = 136,
    kRpmToken2 = kRpmToken1 + kSecondEngine,
    kRpmScaleToken1 = 154,
    kRpmScaleToken2 = kRpmScaleToken1 + kSecondEngine,
};

// s / 4 times v / 16384: both powers of two, so the reading is s * v / 65536.
constexpr double kScaleFactor = 0.25;
constexpr double kRpmFactor = 0.00006103515625;

// The reading is held within 0 to 4500, the upper limit tested first.
constexpr frame::ClampAndScale kReadingLimits = {
    .upper = {.bound = 4500.0, .result = 4500.0},
    .lower = frame::Limit{.bound = 0.0, .result = 0.0},
};
static_assert(frame::limits_are_scaled(kReadingLimits));

MODULE_VAR rpm_scale_var_engine1 = {.token = kRpmScaleToken1};
MODULE_VAR rpm_scale_var_engine2 = {.token = kRpmScaleToken2};

double rpm_reading(double v, MODULE_VAR& scale_var) {
    frame::services()->lookup_var(&scale_var);
    const double reading = (scale_var.value * kScaleFactor) * (v * kRpmFactor);
    return frame::clamp_and_scale(kReadingLimits, reading);
}

double GAUGE_CALL rpm_engine1_cb(MODULE_VAR* variable) {
    return rpm_reading(variable->value, rpm_scale_var_engine1);
}

double GAUGE_CALL rpm_engine2_cb(MODULE_VAR* variable) {
    return rpm_reading(variable->value, rpm_scale_var_engine2);
}

// Clockwise from 0 at the bottom, some 331 degrees to 4500; each needle
// carries its own copy.
constexpr dual_engine::Table kRpmRows = {{
    {.face_point = {121, 278}, .value = 0.0, .degrees = 0.0},
    {.face_point = {54, 235}, .value = 500.0, .degrees = 0.0},
    {.face_point = {31, 160}, .value = 1000.0, .degrees = 0.0},
    {.face_point = {112, 39}, .value = 2000.0, .degrees = 0.0},
    {.face_point = {256, 84}, .value = 3000.0, .degrees = 0.0},
    {.face_point = {278, 159}, .value = 3500.0, .degrees = 0.0},
    {.face_point = {252, 235}, .value = 4000.0, .degrees = 0.0},
    {.face_point = {185, 278}, .value = 4500.0, .degrees = 0.0},
}};

constinit dual_engine::Table rpm_table_engine1 = kRpmRows;
constinit dual_engine::Table rpm_table_engine2 = kRpmRows;

constinit ELEMENT_NEEDLE needle_engine1 = dual_engine::make_needle(
    dual_engine::kNeedleEngine1, kRpmToken1, rpm_engine1_cb, rpm_table_engine1, nullptr);

ELEMENT_HEADER* needle_engine2_list[] = {&needle_engine1.header, nullptr};

constinit ELEMENT_NEEDLE needle_engine2 =
    dual_engine::make_needle(dual_engine::kNeedleEngine2, kRpmToken2, rpm_engine2_cb,
                             rpm_table_engine2, needle_engine2_list);

ELEMENT_HEADER* face_list[] = {&needle_engine2.header, nullptr};

constinit ELEMENT_STATIC_IMAGE face = dual_engine::make_face(face_list);

ELEMENT_HEADER* head_element = &face.header;

constinit frame::TooltipList mouse_list = frame::make_tooltip_list(frame::kNoTooltip);

MODULE_VAR* const bind_at_install[] = {&rpm_scale_var_engine1, &rpm_scale_var_engine2, nullptr};

}  // namespace

constinit GAUGEHDR gauge_header =
    frame::make_gauge_header("Z84 RPM Gauge", &head_element, dual_engine::kDefaultSizeMm);

constinit const frame::GaugeModule gauge_module = {
    .head_element = &head_element,
    .mouse_list = mouse_list.data(),
    .bind_at_install = bind_at_install,
};
