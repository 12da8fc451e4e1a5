// Tachometer: both engines' speed on one dial marked R.P.M. 0 to 45
// (hundreds). Both needles turn about the dial's centre on one table; a
// reading above the table's last row holds there, and a negative one passes
// through.
#include "gauges/engine/twin_needle_gauge.h"

namespace {

NONLINEARITY rpm_table[] = {
    {.face_point = {119, 238}, .value = 0.0, .degrees = 0.0},
    {.face_point = {62, 112}, .value = 6000.0, .degrees = 0.0},
    {.face_point = {206, 71}, .value = 12000.0, .degrees = 0.0},
};

}  // namespace

namespace engine {

const char gauge_name[] = "Tachometer_Gauge";

constexpr frame::ClampAndScale reading = {.upper = {.bound = 12000.0, .result = 12000.0}};
static_assert(frame::limits_are_scaled(reading));

constexpr TwinNeedleMember kMember = {
    .left_token = 135,
    .left_position = kRoundDialCentre,
    .right_position = kRoundDialCentre,
    .needle = kLetteredNeedle,
    .left_table = rpm_table,
    .right_table = rpm_table,
    .help_id = 0xA020,
};

constinit TwinNeedleRecords records = make_records(records, kMember);

}  // namespace engine
