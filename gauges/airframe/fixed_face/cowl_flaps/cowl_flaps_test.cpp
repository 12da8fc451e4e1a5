// The cowl flaps gauge: a face with its dial drawn luminous over the upper
// 272 rows; the placard's 113 rows below carry no overlay.
#include "gauges/airframe/fixed_face/fixed_face_family.h"

namespace {

using fixed_face::FixedFace;

INSTANTIATE_TEST_SUITE_P(
    CowlFlaps, FixedFace,
    testing::Values(fixed_face::Member{
        .deliverable = "cowl_flaps",
        .face = {.id = 1000, .width = 272, .height = 385},
        .dial_overlay = conformance::ExpectedBitmap{.id = 2000, .width = 272, .height = 272}}),
    [](const auto&) { return std::string("cowl_flaps"); });

}  // namespace
