// Cylinder-head temperature: each engine's needle turns about a pivot of its
// own and reads its own scale in degrees C, the left needle near the left
// edge on the scale marked L, the right near the right edge on the scale
// marked R. The left needle turns anticlockwise as the temperature rises, so
// its table runs from the highest value down. The two tables are near, not
// exact, mirror images of each other.
#include "gauges/engine/twin_needle_gauge.h"

namespace {

NONLINEARITY right_table[] = {
    {.face_point = {196, 197}, .value = 0.0, .degrees = 0.0},
    {.face_point = {150, 136}, .value = 200.0, .degrees = 0.0},
    {.face_point = {159, 102}, .value = 260.0, .degrees = 0.0},
};

NONLINEARITY left_table[] = {
    {.face_point = {116, 104}, .value = 260.0, .degrees = 0.0},
    {.face_point = {125, 136}, .value = 200.0, .degrees = 0.0},
    {.face_point = {79, 197}, .value = 0.0, .degrees = 0.0},
};

}  // namespace

namespace engine {

const char gauge_name[] = "CHT_Gauge";

// 1.2 is the double nearest to 1.2; 312 / 1.2 and 90 / 1.2 still come out
// exactly 260 and 75.
constexpr frame::ClampAndScale reading = {
    .upper = {.bound = 312.0, .result = 260.0},
    .lower = frame::Limit{.bound = 90.0, .result = 75.0},
    .scaling = frame::Scaling::kDivide,
    .factor = 1.2,
};
static_assert(frame::limits_are_scaled(reading));

constexpr TwinNeedleMember kMember = {
    .left_token = 146,
    .left_position = {62, 136},
    .right_position = {213, 136},
    .needle = kShortPointer,
    .left_table = left_table,
    .right_table = right_table,
    .help_id = 0xA032,
};

constinit TwinNeedleRecords records = make_records(records, kMember);

}  // namespace engine
