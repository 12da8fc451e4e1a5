// What the dual-engine gauges' tests share: the two gauges have one frame,
// one geometry and one pair of needle pictures, and differ in face, tokens,
// tables and callback arithmetic.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "host/variables/variable_store.h"
#include "tests/conformance/conformance.h"

namespace dual_engine {

// The chain face -> needle of the second engine -> needle of the first.
struct Tree {
    // Null until open has found the records. The pointers lead into the module's own records and
    // own nothing.
    ELEMENT_HEADER* face = nullptr;
    ELEMENT_NEEDLE* needle_engine2 = nullptr;
    ELEMENT_NEEDLE* needle_engine1 = nullptr;
};

// A derived fixture calls open with its deliverable's name before it uses any other helper,
// because these follow gauge_ and tree_ without checking them for null.
class DualEngineGauge : public testing::Test {
  protected:
    void open(std::string_view deliverable) {
        gauge_ = conformance::open_gauge(deliverable);
        // A failed fatal check returns from open alone, not from its caller. Called from SetUp, it
        // still keeps the test body from running.
        ASSERT_NE(gauge_, nullptr);
        tree_.face = *gauge_->header().element_list;
        const auto face_children = conformance::children(*tree_.face);
        ASSERT_EQ(face_children.size(), 1u);
        // The size check above makes index 0 valid. The cast relies on the header standing at the
        // start of the needle record.
        tree_.needle_engine2 = reinterpret_cast<ELEMENT_NEEDLE*>(face_children[0]);
        const auto needle_children = conformance::children(tree_.needle_engine2->header);
        ASSERT_EQ(needle_children.size(), 1u);
        tree_.needle_engine1 = reinterpret_cast<ELEMENT_NEEDLE*>(needle_children[0]);
    }
    // The variable store is reached through a global function and outlives the fixture, so values
    // set by one test would otherwise carry over into the next.
    void TearDown() override { host::variables().reset(); }

    // The records both gauges share, with each needle's token and its table.
    void expect_tree(std::uint32_t token_engine1, std::uint32_t token_engine2,
                     const std::vector<conformance::Row>& rows) {
        const GAUGEHDR& gauge = gauge_->header();
        // The child counts spell out the chain: 1 under the face, 1 under the second engine's
        // needle and 0 under the first's.
        conformance::expect_face(*tree_.face, 200, 1, gauge);
        conformance::expect_needle(*tree_.needle_engine2,
                                   needle_fields(400, token_engine2, 1, rows), gauge,
                                   "needle_engine2");
        conformance::expect_needle(*tree_.needle_engine1,
                                   needle_fields(300, token_engine1, 0, rows), gauge,
                                   "needle_engine1");
        const NONLINEARITY* first = tree_.needle_engine1->nonlinearity_table;
        const NONLINEARITY* second = tree_.needle_engine2->nonlinearity_table;
        // The two tables may touch but not overlap. With five rows, a second table starting at
        // first + 5 passes and one at first + 4 fails.
        EXPECT_TRUE(first + rows.size() <= second || second + rows.size() <= first)
            << "each needle has a table of its own";
    }

    void expect_bitmaps() {
        gauge_->install();
        const ModuleHandle resources = gauge_->module().resources();
        conformance::expect_bitmaps(resources, {{.id = 200, .width = 311, .height = 311},
                                                {.id = 300, .width = 135, .height = 21},
                                                {.id = 400, .width = 135, .height = 21}});
        EXPECT_EQ(gauge_->face_size().width, 311);
        EXPECT_EQ(gauge_->face_size().height, 311);
        // Pure black stays undrawn, so neither the round face nor the turning needles show the
        // corners of their rectangles.
        for (const std::uint32_t id : {200u, 300u, 400u}) {
            conformance::expect_black_corners(resources, id);
        }
    }

    // The standalone variables install binds, in order.
    std::vector<const MODULE_VAR*> bind_standalone_variables() {
        std::vector<const MODULE_VAR*> bound;
        // Runs install itself and looks at the calls made meanwhile, so a caller should not
        // install the gauge beforehand.
        for (const host::ServiceCall& call : conformance::calls_of([&] { gauge_->install(); })) {
            if (call.service == host::Service::initialize_var) {
                // The log keeps its subject untyped. For initialize_var it is the variable being
                // bound, which still belongs to the module.
                bound.push_back(static_cast<const MODULE_VAR*>(call.subject));
            }
        }
        return bound;
    }

    std::unique_ptr<host::Gauge> gauge_;
    Tree tree_;

  private:
    // Both needles turn about one point, with one pivot, tip point and speed.
    static conformance::NeedleFields needle_fields(std::uint32_t bitmap_id, std::uint32_t token,
                                                   std::size_t children,
                                                   const std::vector<conformance::Row>& rows) {
        // The pivot and the tip share row 10, the middle of the picture's 21 rows, so the needle
        // lies level in its bitmap. Tip column 135 is one past the last column, 134, which puts
        // the tip 118 columns from the pivot.
        return {.bitmap_id = bitmap_id,
                .position = {155, 156},
                .pivot = {17, 10},
                .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY,
                .children = children,
                .token = token,
                .callback = true,
                .needle_tip = {135, 10},
                .max_degrees_per_second = 6,
                .rows = rows};
    }
};

}  // namespace dual_engine
