// What the dual-engine gauges' tests share: the two gauges have one frame,
// one geometry and one pair of needle pictures, and differ in face, tokens,
// tables and callback arithmetic.
#pragma once

#include <initializer_list>
#include <memory>
#include <string_view>

#include "host/variable_store.h"
#include "tests/conformance/conformance.h"

namespace dual_engine {

// The chain face -> needle of the second engine -> needle of the first.
struct Tree {
    // All three stay null until open() has reached their link of the chain, and they point into
    // the module's records without owning them.
    ELEMENT_HEADER* face = nullptr;
    ELEMENT_NEEDLE* needle_engine2 = nullptr;
    ELEMENT_NEEDLE* needle_engine1 = nullptr;
};

// A derived fixture calls open() with its deliverable, then uses the shared checks with its own
// tokens and rows. open() fills gauge_ and tree_, on which the other helpers depend.
// expect_bitmaps and bind_standalone_variables install the gauge themselves, while expect_tree
// only reads records.
class DualEngineGauge : public testing::Test {
  protected:
    // An ASSERT here leaves only open(), not its caller. Called from SetUp, a failure still stops
    // the test body; called from a test body, the statements after it would run with null pointers
    // in tree_.
    void open(std::string_view deliverable) {
        gauge_ = conformance::open_gauge(deliverable);
        ASSERT_NE(gauge_, nullptr);
        tree_.face = *gauge_->header().element_list;
        const auto face_children = conformance::children(*tree_.face);
        ASSERT_EQ(face_children.size(), 1u);
        tree_.needle_engine2 = reinterpret_cast<ELEMENT_NEEDLE*>(face_children[0]);
        const auto needle_children = conformance::children(tree_.needle_engine2->header);
        ASSERT_EQ(needle_children.size(), 1u);
        tree_.needle_engine1 = reinterpret_cast<ELEMENT_NEEDLE*>(needle_children[0]);
    }
    // The variable store is reached without the gauge and is not part of the fixture, so values
    // set by one test would otherwise reach the next. A derived fixture that overrides TearDown
    // has to call this one.
    void TearDown() override { host::variables().reset(); }

    // The records both gauges share, with each needle's token and its table.
    void expect_tree(std::uint32_t token_engine1, std::uint32_t token_engine2,
                     std::initializer_list<conformance::Row> rows) {
        const GAUGEHDR& gauge = gauge_->header();
        conformance::expect_header(*tree_.face,
                                   {.kind = ELEMENT_STATIC_IMAGE_KIND,
                                    .bitmap_id = 200,
                                    .position = {0, 0},
                                    .pivot = {0, 0},
                                    .image_flags = IMAGE_USE_TRANSPARENCY,
                                    .children = 1},
                                   gauge, "face");
        // The second engine's needle is the parent and so has one child, while the first engine's
        // ends the chain with none. Both must hold the same rows; only bitmap, token and child
        // count differ.
        expect_needle(*tree_.needle_engine2, gauge, 400, token_engine2, 1, rows, "needle_engine2");
        expect_needle(*tree_.needle_engine1, gauge, 300, token_engine1, 0, rows, "needle_engine1");
        const NONLINEARITY* first = tree_.needle_engine1->nonlinearity_table;
        const NONLINEARITY* second = tree_.needle_engine2->nonlinearity_table;
        // Two ranges are apart when one ends at or before the start of the other. With five rows,
        // a second table starting at first + 5 passes, while first + 4 or the same address fails.
        EXPECT_TRUE(first + rows.size() <= second || second + rows.size() <= first)
            << "each needle has a table of its own";
    }

    void expect_bitmaps() {
        gauge_->install();
        const ModuleHandle resources = gauge_->module().resources();
        conformance::expect_bitmaps(resources, {{200, 311, 311}, {300, 135, 21}, {400, 135, 21}});
        EXPECT_EQ(gauge_->face_size().width, 311);
        EXPECT_EQ(gauge_->face_size().height, 311);
        for (const std::uint32_t id : {200u, 300u, 400u}) {
            conformance::expect_black_corners(resources, id);
        }
    }

    // The standalone variables install binds, in order.
    std::vector<const MODULE_VAR*> bind_standalone_variables() {
        std::vector<const MODULE_VAR*> bound;
        // The log returned by calls_of lives only for this loop. The collected pointers stay
        // usable because each is a call's subject, not the address of a log entry.
        for (const host::ServiceCall& call : conformance::calls_of([&] { gauge_->install(); })) {
            // The service is tested before the cast because subject is untyped, and other services
            // pass other records in it.
            if (call.service == host::Service::initialize_var) {
                bound.push_back(static_cast<const MODULE_VAR*>(call.subject));
            }
        }
        return bound;
    }

    std::unique_ptr<host::Gauge> gauge_;
    Tree tree_;

  private:
    static void expect_needle(const ELEMENT_NEEDLE& needle, const GAUGEHDR& gauge,
                              std::uint32_t bitmap_id, std::uint32_t token, std::size_t children,
                              std::initializer_list<conformance::Row> rows, std::string_view name) {
        // Adds the needle's name to failures of the bare EXPECT lines below, which would otherwise
        // read the same for both needles.
        SCOPED_TRACE(std::string(name));
        conformance::expect_header(needle.header,
                                   {.kind = ELEMENT_NEEDLE_KIND,
                                    .bitmap_id = bitmap_id,
                                    .position = {155, 156},
                                    .pivot = {17, 10},
                                    .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY,
                                    .children = children},
                                   gauge, name);
        conformance::expect_unbound_variable(needle.source_var, token, name);
        EXPECT_NE(needle.callback, nullptr);
        EXPECT_EQ(needle.reserved[0], 0u);
        EXPECT_EQ(needle.reserved[1], 0u);
        EXPECT_EQ(needle.reserved[2], 0u);
        // The tip's x equals the bitmap's width of 135, so it lies just past the last column, 134,
        // and 118 pixels from the pivot at 17.
        EXPECT_EQ(needle.needle_tip.x, 135);
        EXPECT_EQ(needle.needle_tip.y, 10);
        EXPECT_EQ(needle.max_degrees_per_second, 6u);
        conformance::expect_table(needle, rows, name);
        for (std::uint32_t row = 0; row < needle.row_count; ++row) {
            EXPECT_EQ(needle.nonlinearity_table[row].degrees, 0.0) << "row " << row + 1;
        }
    }
};

}  // namespace dual_engine
