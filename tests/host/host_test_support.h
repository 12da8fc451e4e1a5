// Helpers the host's suites share: where the test modules and the built
// gauge modules lie, finding elements, reading pixels, and a fixture that
// gives every test fresh variables and an empty service log.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/bitmaps/canvas.h"
#include "host/gauge/gauge.h"
#include "host/gauge/service_log.h"
#include "host/variables/variable_store.h"
#include "tests/support/deliverables.h"

namespace host_test {

inline std::string test_module(const std::string& name) {
    return std::string(HOST_TEST_MODULE_DIR) + "/" + name + HOST_TEST_MODULE_SUFFIX;
}

// Every gauge module the build made, by path.
inline std::vector<std::string> built_modules() {
    std::vector<std::string> paths;
    for (const gauge_tests::Deliverable& deliverable : gauge_tests::built_deliverables()) {
        paths.push_back(gauge_tests::module_path(deliverable.name));
    }
    return paths;
}

inline std::string stem_of(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// The element of the installed tree with this bitmap id.
inline ELEMENT_HEADER* element_with_bitmap(const host::Gauge& gauge, std::uint32_t bitmap_id) {
    for (ELEMENT_HEADER* element : gauge.elements()) {
        if (element->bitmap_id == bitmap_id) return element;
    }
    ADD_FAILURE() << "no element with bitmap " << bitmap_id;
    return nullptr;
}

struct Colour {
    std::uint32_t r, g, b, a;
    friend bool operator==(const Colour&, const Colour&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Colour& c) {
        return out << "(" << c.r << ", " << c.g << ", " << c.b << ", alpha " << c.a << ")";
    }
};

inline Colour colour_at(const host::Canvas& canvas, int x, int y) {
    const host::Pixel p = canvas.at(x, y);
    return Colour{host::red_of(p), host::green_of(p), host::blue_of(p), host::alpha_of(p)};
}

inline constexpr Colour opaque(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return Colour{r, g, b, 255};
}

// Fresh variables and an empty service log for every test.
class HostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::variables().reset();
        host::service_log().clear();
    }
    void TearDown() override { host::variables().reset(); }
};

}  // namespace host_test
