// The fixed faces share one shape: a face, with or without a luminous dial
// over it, no variable, no callback, no mouse list. The shared tests
// (fixed_face_family_test.cpp) run against each member's own expectations,
// given and instantiated in the member's test file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>

#include "tests/conformance/conformance.h"

namespace fixed_face {

struct Member {
    const char* deliverable;
    conformance::ExpectedBitmap face;
    std::optional<conformance::ExpectedBitmap> dial_overlay;  // none: the face is the whole tree
};

inline void PrintTo(const Member& member, std::ostream* out) {
    *out << member.deliverable;
}

class FixedFace : public testing::TestWithParam<Member> {
  protected:
    void SetUp() override;

    std::unique_ptr<host::Gauge> gauge_;
    ELEMENT_HEADER* face_ = nullptr;
};

}  // namespace fixed_face
