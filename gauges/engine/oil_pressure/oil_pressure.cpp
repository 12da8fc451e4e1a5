// Oil pressure: both engines' oil pressure on one dial marked 0 to 200. Both
// needles turn about the dial's centre on one table and show twice their
// variable, held within the table's range.
#include "gauges/engine/twin_needle_gauge.h"

namespace {

NONLINEARITY pressure_table[] = {
    {.face_point = {99, 228}, .value = 0.0, .degrees = 0.0},
    {.face_point = {65, 104}, .value = 17873.0, .degrees = 0.0},
    {.face_point = {123, 57}, .value = 26810.0, .degrees = 0.0},
    {.face_point = {148, 53}, .value = 29789.0, .degrees = 0.0},
    {.face_point = {201, 228}, .value = 59578.0, .degrees = 0.0},
};

}  // namespace

namespace engine {

const char gauge_name[] = "Oil_Pressure_Gauge";

constexpr frame::ClampAndScale reading = {
    .upper = {.bound = 29789.0, .result = 59578.0},
    .lower = frame::Limit{.bound = 0.0, .result = 0.0},
    .scaling = frame::Scaling::kMultiply,
    .factor = 2.0,
};
static_assert(frame::limits_are_scaled(reading));

constexpr TwinNeedleMember kMember = {
    .left_token = 148,
    .left_position = kRoundDialCentre,
    .right_position = kRoundDialCentre,
    .needle = kLetteredNeedle,
    .left_table = pressure_table,
    .right_table = pressure_table,
    .help_id = 0xA023,
};

constinit TwinNeedleRecords records = make_records(records, kMember);

}  // namespace engine
