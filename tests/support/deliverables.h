// The deliverables this build made, read once for every test and benchmark:
// their names, which of them play sounds, their rows of the shared tables,
// and where their modules lie.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "tests/support/deliverable_rows.h"

namespace gauge_tests {

struct Deliverable {
    const char* name;
    bool plays_sound;  // carries WAVE images and plays them through DirectSound
    const gauge_rows::DeliverableRows& (*rows)();
};

// Test names and failures name a deliverable by its name.
inline void PrintTo(const Deliverable& deliverable, std::ostream* out) {
    *out << deliverable.name;
}

// Every deliverable, in the order the build declared them.
std::span<const Deliverable> built_deliverables();
// The deliverable of that name, or null.
const Deliverable* find_deliverable(std::string_view name);

// The module of this build (a shared object natively, the .gau under Wine),
// as the loader wants its path.
std::string module_path(std::string_view deliverable);
// The Windows module in dist/gauges, as this machine's files name it.
std::string windows_module_path(std::string_view deliverable);

}  // namespace gauge_tests
