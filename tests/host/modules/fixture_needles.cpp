// A test gauge with three needles about one point, none with a callback:
// one whose table descends in value, one whose table is not monotonic, and
// one with a speed limit on a dial of three quarters of a turn whose ends
// lie on either side of its gap.
#include "frame/gauge_frame.h"

namespace {

enum Bitmap : std::uint32_t {
    kFace = 1000,
    kDescending = 3000,
    kNonMonotonic = 4000,
    kLimited = 5000
};
enum Token : std::uint32_t {
    kDescendingToken = 9101,
    kNonMonotonicToken = 9102,
    kLimitedToken = 9103
};
constexpr PIXPOINT kCentre = {50, 50};
constexpr PIXPOINT kPivot = {0, 2};
constexpr PIXPOINT kTip = {41, 2};
constexpr std::uint32_t kDegreesPerSecond = 18;

constexpr std::uint32_t kNeedleFlags =
    IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

// Clockwise from the right: 100, 50, 0.
NONLINEARITY descending_table[] = {
    {.face_point = {90, 50}, .value = 100.0},
    {.face_point = {50, 90}, .value = 50.0},
    {.face_point = {10, 50}, .value = 0.0},
};

// 355 stands before 270.
NONLINEARITY non_monotonic_table[] = {
    {.face_point = {50, 10}, .value = 0.0},   {.face_point = {57, 10}, .value = 5.0},
    {.face_point = {90, 50}, .value = 90.0},  {.face_point = {50, 90}, .value = 180.0},
    {.face_point = {43, 10}, .value = 355.0}, {.face_point = {10, 50}, .value = 270.0},
};

// From lower left over the top to lower right; the gap lies at the bottom.
NONLINEARITY limited_table[] = {
    {.face_point = {15, 85}, .value = 0.0},
    {.face_point = {50, 10}, .value = 50.0},
    {.face_point = {85, 85}, .value = 100.0},
};

ELEMENT_NEEDLE limited = {
    .header = {.kind = ELEMENT_NEEDLE_KIND,
               .bitmap_id = kLimited,
               .position = kCentre,
               .pivot = kPivot,
               .gauge_header = &gauge_header,
               .image_flags = kNeedleFlags},
    .source_var = {.token = kLimitedToken},
    .needle_tip = kTip,
    .nonlinearity_table = limited_table,
    .row_count = sizeof(limited_table) / sizeof(limited_table[0]),
    .max_degrees_per_second = kDegreesPerSecond,
};

ELEMENT_HEADER* non_monotonic_list[] = {&limited.header, nullptr};

ELEMENT_NEEDLE non_monotonic = {
    .header = {.kind = ELEMENT_NEEDLE_KIND,
               .bitmap_id = kNonMonotonic,
               .position = kCentre,
               .pivot = kPivot,
               .gauge_header = &gauge_header,
               .next_element = non_monotonic_list,
               .image_flags = kNeedleFlags},
    .source_var = {.token = kNonMonotonicToken},
    .needle_tip = kTip,
    .nonlinearity_table = non_monotonic_table,
    .row_count = sizeof(non_monotonic_table) / sizeof(non_monotonic_table[0]),
};

ELEMENT_HEADER* descending_list[] = {&non_monotonic.header, nullptr};

ELEMENT_NEEDLE descending = {
    .header = {.kind = ELEMENT_NEEDLE_KIND,
               .bitmap_id = kDescending,
               .position = kCentre,
               .pivot = kPivot,
               .gauge_header = &gauge_header,
               .next_element = descending_list,
               .image_flags = kNeedleFlags},
    .source_var = {.token = kDescendingToken},
    .needle_tip = kTip,
    .nonlinearity_table = descending_table,
    .row_count = sizeof(descending_table) / sizeof(descending_table[0]),
};

ELEMENT_HEADER* face_list[] = {&descending.header, nullptr};

ELEMENT_STATIC_IMAGE face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE_KIND,
               .bitmap_id = kFace,
               .gauge_header = &gauge_header,
               .next_element = face_list,
               .image_flags = IMAGE_USE_TRANSPARENCY},
};

ELEMENT_HEADER* head_element = &face.header;

}  // namespace

constinit GAUGEHDR gauge_header = frame::make_gauge_header("Fixture_Needles_Gauge", &head_element);

const frame::GaugeModule gauge_module = {.head_element = &head_element};
