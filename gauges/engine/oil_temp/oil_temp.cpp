// Oil temperature: each engine's needle turns about a pivot of its own and
// reads its own scale in degrees C, the left needle near the left edge on the
// scale marked L, the right near the right edge on the scale marked R. The
// left needle turns anticlockwise as the temperature rises, so its table
// runs from the highest value down. The two tables are near, not exact,
// mirror images of each other.
#include "gauges/engine/twin_needle_gauge.h"

namespace {

NONLINEARITY right_table[] = {
    {.face_point = {166, 180}, .value = -50.0, .degrees = 0.0},
    {.face_point = {151, 158}, .value = 0.0, .degrees = 0.0},
    {.face_point = {146, 133}, .value = 50.0, .degrees = 0.0},
    {.face_point = {156, 98}, .value = 105.0, .degrees = 0.0},
};

NONLINEARITY left_table[] = {
    {.face_point = {112, 98}, .value = 105.0, .degrees = 0.0},
    {.face_point = {122, 133}, .value = 50.0, .degrees = 0.0},
    {.face_point = {117, 158}, .value = 0.0, .degrees = 0.0},
    {.face_point = {104, 178}, .value = -50.0, .degrees = 0.0},
};

}  // namespace

namespace engine {

const char gauge_name[] = "Oil_Temperature_Gauge";

constexpr frame::ClampAndScale reading = {
    .upper = {.bound = 10290.0, .result = 105.0},
    .lower = frame::Limit{.bound = 0.0, .result = 0.0},
    .scaling = frame::Scaling::kDivide,
    .factor = 98.0,
};
static_assert(frame::limits_are_scaled(reading));

constexpr TwinNeedleMember kMember = {
    .left_token = 147,
    .left_position = {59, 133},
    .right_position = {209, 133},
    .needle = kShortPointer,
    .left_table = left_table,
    .right_table = right_table,
    .help_id = 0xA022,
};

constinit TwinNeedleRecords records = make_records(records, kMember);

}  // namespace engine
