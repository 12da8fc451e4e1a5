// Manifold pressure: both engines' manifold pressure on one dial marked 10
// to 75. Both needles turn about the dial's centre on one table; a reading
// holds at the table's middle row, so the row for 65536 is never reached,
// and a negative one passes through.
#include "gauges/engine/twin_needle_gauge.h"

namespace {

NONLINEARITY pressure_table[] = {
    {.face_point = {57, 170}, .value = 0.0, .degrees = 0.0},
    {.face_point = {227, 92}, .value = 30000.0, .degrees = 0.0},
    {.face_point = {152, 243}, .value = 65536.0, .degrees = 0.0},
};

}  // namespace

namespace engine {

const char gauge_name[] = "Manifold_Pressure_Gauge";

constexpr frame::ClampAndScale reading = {.upper = {.bound = 30000.0, .result = 30000.0}};
static_assert(frame::limits_are_scaled(reading));

constexpr TwinNeedleMember kMember = {
    .left_token = 152,
    .left_position = kRoundDialCentre,
    .right_position = kRoundDialCentre,
    .needle = kLetteredNeedle,
    .left_table = pressure_table,
    .right_table = pressure_table,
    .help_id = 0xA021,
};

constinit TwinNeedleRecords records = make_records(records, kMember);

}  // namespace engine
