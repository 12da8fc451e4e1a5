// What every fixed face must hold, run with each member's own expectations
// (instantiated in pdi_test.cpp, cowl_flaps_test.cpp and prop_check_test.cpp).
#include <algorithm>
#include <string>

#include "tests/conformance/fixed_face_family.h"

namespace fixed_face {

using conformance::expect_header;

// Checks the gauges that only show a picture: a face, with or without a dial overlay on it. SetUp
// loads the deliverable named by the test parameter and finds its face. The tests then compare
// records, run the gauge to see that nothing moves or reacts to the mouse, and compare bitmaps.
// The parameter's dial_overlay decides in the record and bitmap tests whether an overlay must be
// there or must be absent.
void FixedFace::SetUp() {
    const std::vector<std::string> built = conformance::built_deliverables();
    // The check comes before open_gauge, which fails the test for a deliverable the build did not
    // make. GTEST_SKIP leaves SetUp and keeps the test body from running, so such a member is
    // reported as skipped.
    if (std::find(built.begin(), built.end(), GetParam().deliverable) == built.end()) {
        GTEST_SKIP() << GetParam().deliverable << " is not built here";
    }
    gauge_ = conformance::open_gauge(GetParam().deliverable);
    ASSERT_NE(gauge_, nullptr);
    face_ = *gauge_->header().element_list;
    ASSERT_NE(face_, nullptr);
}

TEST_P(FixedFace, TreeAndRecords) {
    const Member& member = GetParam();
    const GAUGEHDR& gauge = gauge_->header();
    expect_header(*face_,
                  {.kind = ELEMENT_STATIC_IMAGE_KIND,
                   .bitmap_id = 1000,
                   .position = {0, 0},
                   .pivot = {0, 0},
                   .image_flags = IMAGE_USE_TRANSPARENCY,
                   .children = member.dial_overlay ? 1u : 0u},
                  gauge, "face");
    // A face alone has no children, so going on would index an empty list.
    if (!member.dial_overlay) return;

    const auto* overlay = reinterpret_cast<ELEMENT_ICON*>(conformance::children(*face_)[0]);
    expect_header(overlay->header,
                  {.kind = ELEMENT_ICON_KIND,
                   .bitmap_id = 2000,
                   .position = {0, 0},
                   .pivot = {0, 0},
                   .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_TRANSPARENCY,
                   .children = 0},
                  gauge, "dial_overlay");
    conformance::expect_unbound_variable(overlay->source_var, 0, "dial_overlay");
    EXPECT_EQ(overlay->source_var.value, 0.0);
    EXPECT_EQ(overlay->callback, nullptr);
    EXPECT_EQ(overlay->reserved, 0u);
    EXPECT_EQ(overlay->frame_count, 1u);
}

TEST_P(FixedFace, NoMouseListAndNothingThatMoves) {
    gauge_->start();
    EXPECT_EQ(gauge_->mouse_list(), nullptr);
    EXPECT_FALSE(gauge_->mouse_registered());
    EXPECT_FALSE(gauge_->tooltip_at(1, 1).has_value());
    // The face is among the elements asked, so frame 0 is also the answer expected for an element
    // that is not an icon.
    for (const ELEMENT_HEADER* element : gauge_->elements()) {
        EXPECT_NE(element->kind, ELEMENT_NEEDLE_KIND);
        EXPECT_EQ(gauge_->icon_frame(element), 0) << "element " << element->bitmap_id;
    }
    const auto update = conformance::calls_of([&] { gauge_->update(); });
    // The one call allowed is the update of the element list. A value callback that looked up a
    // standalone variable would add another.
    ASSERT_EQ(update.size(), 1u) << "no callback refreshes anything";
}

TEST_P(FixedFace, Bitmaps) {
    const Member& member = GetParam();
    gauge_->install();
    const ModuleHandle resources = gauge_->module().resources();
    // Face and overlay are checked in separate calls because only some members have an overlay to
    // dereference.
    conformance::expect_bitmaps(resources, {member.face});
    conformance::expect_black_corners(resources, member.face.id);
    if (member.dial_overlay) {
        conformance::expect_bitmaps(resources, {*member.dial_overlay});
        conformance::expect_black_corners(resources, member.dial_overlay->id);
    } else {
        EXPECT_FALSE(conformance::bitmap_format(resources, 2000).has_value())
            << "a face alone carries no dial";
    }
    EXPECT_EQ(gauge_->face_size().width, member.face.width);
    EXPECT_EQ(gauge_->face_size().height, member.face.height);
}

}  // namespace fixed_face
