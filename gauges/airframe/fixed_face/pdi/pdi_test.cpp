// The pilot director indicator: a face with its dial drawn luminous over it.
#include "gauges/airframe/fixed_face/fixed_face_family.h"

namespace {

using fixed_face::FixedFace;

INSTANTIATE_TEST_SUITE_P(
    Pdi, FixedFace,
    testing::Values(fixed_face::Member{
        .deliverable = "pdi",
        .face = {.id = 1000, .width = 306, .height = 306},
        .dial_overlay = conformance::ExpectedBitmap{.id = 2000, .width = 306, .height = 306}}),
    [](const auto&) { return std::string("pdi"); });

}  // namespace
