// The propeller check placard: a tree of the face alone.
#include "gauges/airframe/fixed_face/fixed_face_family.h"

namespace {

using fixed_face::FixedFace;

INSTANTIATE_TEST_SUITE_P(PropCheck, FixedFace,
                         testing::Values(fixed_face::Member{
                             .deliverable = "prop_check",
                             .face = {.id = 1000, .width = 142, .height = 428},
                             .dial_overlay = std::nullopt}),
                         [](const auto&) { return std::string("prop_check"); });

}  // namespace
