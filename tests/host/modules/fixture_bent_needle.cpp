// A test gauge whose needle picture is drawn off its axis: the module puts
// the tip at (40, 5) of the picture, but the line drawn runs from the pivot
// to (40, 9). The host aims the axis at the table's points; the drawn needle
// lies 5.7 degrees beside them.
#include "frame/elements.h"
#include "frame/gauge_frame.h"

namespace {

enum Bitmap : std::uint32_t { kFace = 1000, kNeedle = 3000 };
constexpr std::uint32_t kToken = 9201;

NONLINEARITY bent_table[] = {
    {.face_point = {50, 30}, .value = 0.0},
    {.face_point = {30, 10}, .value = 50.0},
    {.face_point = {10, 30}, .value = 100.0},
};

constinit ELEMENT_NEEDLE bent = frame::make_needle({
    .bitmap_id = kNeedle,
    .position = {30, 30},
    .pivot = {0, 5},
    .needle_tip = {40, 5},
    .token = kToken,
    .callback = nullptr,
    .table = bent_table,
    .max_degrees_per_second = 0,
});

ELEMENT_HEADER* face_list[] = {&bent.header, nullptr};

constinit ELEMENT_STATIC_IMAGE face = frame::make_face(kFace, face_list);

ELEMENT_HEADER* head_element = &face.header;

}  // namespace

constinit GAUGEHDR gauge_header =
    frame::make_gauge_header("Fixture_Bent_Needle_Gauge", &head_element);

constinit const frame::GaugeModule gauge_module = {.head_element = &head_element};
