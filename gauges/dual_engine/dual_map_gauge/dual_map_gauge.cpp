// Dual manifold-pressure gauge: both engines' manifold pressure on one dial.
// Each needle's reading is its own variable in thousandths, corrected while
// that engine turns at 3000 or more by a factor from its correction variable,
// and held within 10 to 60.
#include "frame/clamp_and_scale.h"
#include "gauges/dual_engine/dual_engine_gauge.h"
#include "gauges/engine_tokens.h"

namespace {

enum Token : std::uint32_t {
    kPressureToken1 = 152,
    kPressureToken2 = second_engine_token(kPressureToken1),
    kCorrectionToken1 = 128,
    kCorrectionToken2 = second_engine_token(kCorrectionToken1),
    kRpmToken1 = 136,
    kRpmToken2 = second_engine_token(kRpmToken1),
};

constexpr double kPressurePerUnit = 0.001;
constexpr double kSpeedGate = 3000.0;  // the correction applies at or above it
constexpr double kCorrectionPerUnit = 0.00025;

// The reading is held within 10 to 60, the upper limit tested first.
constexpr frame::ClampAndScale kReadingLimits = {
    .upper = {.bound = 60.0, .result = 60.0},
    .lower = frame::Limit{.bound = 10.0, .result = 10.0},
};
static_assert(frame::limits_are_scaled(kReadingLimits));

MODULE_VAR correction_var_engine1 = {.token = kCorrectionToken1};
MODULE_VAR rpm_var_engine1 = {.token = kRpmToken1};
MODULE_VAR correction_var_engine2 = {.token = kCorrectionToken2};
MODULE_VAR rpm_var_engine2 = {.token = kRpmToken2};

double map_reading(double v, MODULE_VAR& correction_var, MODULE_VAR& rpm_var) {
    frame::services()->lookup_var(&correction_var);
    frame::services()->lookup_var(&rpm_var);
    const double k = rpm_var.value >= kSpeedGate ? correction_var.value * kCorrectionPerUnit : 0.0;
    const double reading = (v * kPressurePerUnit) * (1.0 + k);
    return frame::clamp_and_scale(kReadingLimits, reading);
}

double GAUGE_CALL map_engine1_cb(MODULE_VAR* variable) {
    return map_reading(variable->value, correction_var_engine1, rpm_var_engine1);
}

double GAUGE_CALL map_engine2_cb(MODULE_VAR* variable) {
    return map_reading(variable->value, correction_var_engine2, rpm_var_engine2);
}

// Clockwise from 10 at the lower left to 75; each needle carries its own copy.
constexpr dual_engine::Table kMapRows = {{
    {.face_point = {37, 190}, .value = 10.0, .degrees = 0.0},
    {.face_point = {56, 82}, .value = 20.0, .degrees = 0.0},
    {.face_point = {155, 31}, .value = 30.0, .degrees = 0.0},
    {.face_point = {255, 81}, .value = 40.0, .degrees = 0.0},
    {.face_point = {275, 188}, .value = 50.0, .degrees = 0.0},
    {.face_point = {201, 270}, .value = 60.0, .degrees = 0.0},
    {.face_point = {91, 260}, .value = 70.0, .degrees = 0.0},
    {.face_point = {51, 221}, .value = 75.0, .degrees = 0.0},
}};

constinit dual_engine::Table map_table_engine1 = kMapRows;
constinit dual_engine::Table map_table_engine2 = kMapRows;

constexpr dual_engine::DualEngineMember kMember = {
    .token_engine1 = kPressureToken1,
    .token_engine2 = kPressureToken2,
    .callback_engine1 = map_engine1_cb,
    .callback_engine2 = map_engine2_cb,
    .table_engine1 = map_table_engine1,
    .table_engine2 = map_table_engine2,
};

constinit dual_engine::DualEngineRecords records = dual_engine::make_records(records, kMember);

MODULE_VAR* const bind_at_install[] = {
    &correction_var_engine1, &rpm_var_engine1, &correction_var_engine2, &rpm_var_engine2, nullptr,
};

}  // namespace

constinit GAUGEHDR gauge_header =
    frame::make_gauge_header("Z71 RPM Gauge", &records.head_element, dual_engine::kDefaultSizeMm);

constinit const frame::GaugeModule gauge_module = {
    .head_element = &records.head_element,
    .mouse_list = records.mouse_list.data(),
    .bind_at_install = bind_at_install,
};
