// Dual manifold-pressure gauge: both engines' manifold pressure on one dial.
// Each needle's reading is its own variable in thousandths, corrected while
// that engine turns at 3000 or more by a factor from its correction variable,
// and held within 10 to 60.
#include "frame/clamp_and_scale.h"
#include "gauges/dual_engine/dual_engine_gauge.h"

namespace {

// Every token of the second engine is the first engine's plus this.
constexpr std::uint32_t kSecondEngine = 35;

enum Token : std::uint32_t {
    kPressureToken1 = 152,
    kPressureToken2 = kPressureToken1 + kSecondEngine,
    kCorrectionToken1 = 128,
    kCorrectionToken2 = kCorrectionToken1 + kSecondEngine,
    kRpmToken1 = 136,
    kRpmToken2 = kRpmToken1 + kSecondEngine,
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

constinit ELEMENT_NEEDLE needle_engine1 = dual_engine::make_needle(
    dual_engine::kNeedleEngine1, kPressureToken1, map_engine1_cb, map_table_engine1, nullptr);

ELEMENT_HEADER* needle_engine2_list[] = {&needle_engine1.header, nullptr};

constinit ELEMENT_NEEDLE needle_engine2 =
    dual_engine::make_needle(dual_engine::kNeedleEngine2, kPressureToken2, map_engine2_cb,
                             map_table_engine2, needle_engine2_list);

ELEMENT_HEADER* face_list[] = {&needle_engine2.header, nullptr};

constinit ELEMENT_STATIC_IMAGE face = dual_engine::make_face(face_list);

ELEMENT_HEADER* head_element = &face.header;

constinit frame::TooltipList mouse_list = frame::make_tooltip_list(frame::kNoTooltip);

MODULE_VAR* const bind_at_install[] = {
    &correction_var_engine1, &rpm_var_engine1, &correction_var_engine2, &rpm_var_engine2, nullptr,
};

}  // namespace

constinit GAUGEHDR gauge_header =
    frame::make_gauge_header("Z71 RPM Gauge", &head_element, dual_engine::kDefaultSizeMm);

constinit const frame::GaugeModule gauge_module = {
    .head_element = &head_element,
    .mouse_list = mouse_list.data(),
    .bind_at_install = bind_at_install,
};
