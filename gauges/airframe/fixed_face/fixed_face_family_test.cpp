// What every fixed face must hold, run with each member's own expectations
// (instantiated in pdi_test.cpp, cowl_flaps_test.cpp and prop_check_test.cpp).
#include <string>

#include "gauges/airframe/fixed_face/fixed_face_family.h"

namespace fixed_face {

// Opens the member's gauge afresh before each test, since GoogleTest builds a new fixture every
// time. Both assertions are fatal, and a fatal failure in SetUp skips the test body, so the tests
// use gauge_ and face_ without checking them for null.
void FixedFace::SetUp() {
    gauge_ = conformance::open_gauge(GetParam().deliverable);
    ASSERT_NE(gauge_, nullptr);
    face_ = *gauge_->header().element_list;
    ASSERT_NE(face_, nullptr);
}

TEST_P(FixedFace, TreeAndRecords) {
    const Member& member = GetParam();
    const GAUGEHDR& gauge = gauge_->header();
    // The child count follows from the member: 1 for cowl_flaps and pdi, 0 for prop_check, whose
    // tree ends at the face.
    conformance::expect_face(*face_, 1000, member.dial_overlay ? 1u : 0u, gauge);
    if (!member.dial_overlay) return;

    // Child 0 exists here because the count was checked above; the cast relies on the header
    // standing at the start of the icon record.
    const auto* overlay = reinterpret_cast<ELEMENT_ICON*>(conformance::children(*face_)[0]);
    conformance::expect_dial_overlay(*overlay, 2000, 0, gauge);
    EXPECT_EQ(overlay->source_var.value, 0.0);
}

TEST_P(FixedFace, NoMouseListAndNothingThatMoves) {
    gauge_->start();
    EXPECT_EQ(gauge_->mouse_list(), nullptr);
    EXPECT_FALSE(gauge_->mouse_registered());
    EXPECT_FALSE(gauge_->tooltip_at(1, 1).has_value());
    for (const ELEMENT_HEADER* element : gauge_->elements()) {
        EXPECT_NE(element->kind, ELEMENT_NEEDLE_KIND);
        EXPECT_EQ(gauge_->icon_frame(element), 0) << "element " << element->bitmap_id;
    }
    // A callback that refreshed something would add to the recorded calls, so exactly one is
    // allowed.
    const auto update = conformance::calls_of([&] { gauge_->update(); });
    ASSERT_EQ(update.size(), 1u) << "no callback refreshes anything";
}

TEST_P(FixedFace, Bitmaps) {
    const Member& member = GetParam();
    gauge_->install();
    const ModuleHandle resources = gauge_->module().resources();
    conformance::expect_bitmaps(resources, {member.face});
    conformance::expect_black_corners(resources, member.face.id);
    if (member.dial_overlay) {
        conformance::expect_bitmaps(resources, {*member.dial_overlay});
        conformance::expect_black_corners(resources, member.dial_overlay->id);
    } else {
        // A stray picture 2000 in a member declared without an overlay fails here.
        EXPECT_FALSE(conformance::bitmap_format(resources, 2000).has_value())
            << "a face alone carries no dial";
    }
    // The reported size must come from the face bitmap alone: 272 by 385 for cowl_flaps, though
    // its overlay is 272 by 272.
    EXPECT_EQ(gauge_->face_size().width, member.face.width);
    EXPECT_EQ(gauge_->face_size().height, member.face.height);
}

}  // namespace fixed_face
