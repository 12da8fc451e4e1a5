/*
 * Looks up a deliverable by exact, case-sensitive name in the build's list, and joins build-time
 * directories and suffixes into module paths without checking that the file exists.
 */
#include "tests/support/deliverables.h"

namespace gauge_tests {

const Deliverable* find_deliverable(std::string_view name) {
    for (const Deliverable& deliverable : built_deliverables()) {
        if (name == deliverable.name) return &deliverable;
    }
    return nullptr;
}

std::string module_path(std::string_view deliverable) {
    return std::string(GAUGE_MODULE_DIR) + "/" + std::string(deliverable) + GAUGE_MODULE_SUFFIX;
}

std::string windows_module_path(std::string_view deliverable) {
    return std::string(WINDOWS_MODULE_DIR) + "/" + std::string(deliverable) + ".gau";
}

}  // namespace gauge_tests
