// Every heap allocation of the process, counted: the program replaces
// malloc, calloc, realloc, the aligned allocators and the global operator
// new, and each is charged
// to the module whose code called it, or to the rest of the process (the
// host, the platform, the benchmark). A module's code is the executable
// segments of its shared object, registered once it is loaded.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

struct AllocationCounts {
    std::uint64_t in_modules = 0;  // called from the code of a watched module
    std::uint64_t elsewhere = 0;
};

// Watches the loaded shared object at this path; false when it is not loaded.
bool watch_module_code(const std::string& path);
void forget_watched_modules();

AllocationCounts allocation_counts();

}  // namespace bench
