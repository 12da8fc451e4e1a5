// The twin-engine needle gauges share one shape: face, luminous dial, the
// right engine's needle, the left engine's needle on top, a tooltip, one
// clamp-and-scale reading for both needles. The shared tests
// (twin_needle_family_test.cpp) run against each member's own expectations,
// given and instantiated in the member's test file.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "frame/abi.h"
#include "tests/conformance/conformance.h"

namespace twin_needle {

// A variable's value and the reading the needles show for it.
using Reading = conformance::Reading;

struct Member {
    const char* deliverable;
    PIXPOINT left_position;
    PIXPOINT right_position;
    PIXPOINT pivot;
    PIXPOINT needle_tip;
    std::uint32_t max_degrees_per_second;
    std::uint32_t left_token;
    std::uint32_t right_token;
    std::vector<conformance::Row> right_rows;
    std::vector<conformance::Row> left_rows;
    bool one_table;  // both needles point at the same rows
    std::uint32_t help_id;
    conformance::ExpectedBitmap face;
    conformance::ExpectedBitmap dial_overlay;
    conformance::ExpectedBitmap needle;  // both needles' size
    // Every edge of the reading, for both callbacks.
    std::vector<Reading> readings;
    // Two different in-range readings, to tell the needles apart.
    Reading first_probe;
    Reading second_probe;
};

inline void PrintTo(const Member& member, std::ostream* out) {
    *out << member.deliverable;
}

class TwinNeedleGauge : public testing::TestWithParam<Member> {
  protected:
    void SetUp() override;
    // Back to the host's cruise values for whatever runs next.
    void TearDown() override;

    std::unique_ptr<host::Gauge> gauge_;
    ELEMENT_HEADER* face_ = nullptr;
    ELEMENT_ICON* dial_overlay_ = nullptr;
    ELEMENT_NEEDLE* needle_right_ = nullptr;
    ELEMENT_NEEDLE* needle_left_ = nullptr;
};

}  // namespace twin_needle
