// Dual tachometer: both engines' speed on one dial. Each needle's reading is
// its own variable times its engine's scale variable over 65536, held within
// 0 to 4500.
#include "frame/clamp_and_scale.h"
#include "gauges/dual_engine/dual_engine_gauge.h"
#include "gauges/engine_tokens.h"

namespace {

enum Token : std::uint32_t {
    kRpmToken1 = 136,
    kRpmToken2 = second_engine_token(kRpmToken1),
    kRpmScaleToken1 = 154,
    kRpmScaleToken2 = second_engine_token(kRpmScaleToken1),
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

constexpr dual_engine::DualEngineMember kMember = {
    .token_engine1 = kRpmToken1,
    .token_engine2 = kRpmToken2,
    .callback_engine1 = rpm_engine1_cb,
    .callback_engine2 = rpm_engine2_cb,
    .table_engine1 = rpm_table_engine1,
    .table_engine2 = rpm_table_engine2,
};

constinit dual_engine::DualEngineRecords records = dual_engine::make_records(records, kMember);

MODULE_VAR* const bind_at_install[] = {&rpm_scale_var_engine1, &rpm_scale_var_engine2, nullptr};

}  // namespace

constinit GAUGEHDR gauge_header =
    frame::make_gauge_header("Z84 RPM Gauge", &records.head_element, dual_engine::kDefaultSizeMm);

constinit const frame::GaugeModule gauge_module = {
    .head_element = &records.head_element,
    .mouse_list = records.mouse_list.data(),
    .bind_at_install = bind_at_install,
};
