// What the tests of the one-needle gauges share (de-icer pressure, suction,
// radio compass): the tree face -> dial overlay -> needle, opened as the
// host opens it, and the expectations of its records, which differ only in
// the needle.
#pragma once

#include <memory>
#include <string_view>

#include "host/variables/variable_store.h"
#include "tests/conformance/conformance.h"

namespace one_needle {

class OneNeedleGauge : public testing::Test {
  protected:
    void open(std::string_view deliverable) {
        gauge_ = conformance::open_gauge(deliverable);
        ASSERT_NE(gauge_, nullptr);
        face_ = *gauge_->header().element_list;
        const auto face_children = conformance::children(*face_);
        ASSERT_EQ(face_children.size(), 1u);
        overlay_ = reinterpret_cast<ELEMENT_ICON*>(face_children[0]);
        const auto overlay_children = conformance::children(overlay_->header);
        ASSERT_EQ(overlay_children.size(), 1u);
        needle_ = reinterpret_cast<ELEMENT_NEEDLE*>(overlay_children[0]);
    }
    void TearDown() override { host::variables().reset(); }

    // Face 1000 and dial overlay 2000 as every one-needle gauge has them,
    // then the needle.
    void expect_tree(const conformance::NeedleFields& needle, std::string_view needle_name) {
        const GAUGEHDR& gauge = gauge_->header();
        conformance::expect_face(*face_, 1000, 1, gauge);
        conformance::expect_dial_overlay(*overlay_, 2000, 1, gauge);
        conformance::expect_needle(*needle_, needle, gauge, needle_name);
    }

    std::unique_ptr<host::Gauge> gauge_;
    ELEMENT_HEADER* face_ = nullptr;
    ELEMENT_ICON* overlay_ = nullptr;
    ELEMENT_NEEDLE* needle_ = nullptr;
};

}  // namespace one_needle
