// Checks of the indices into the host's pixel buffers (Canvas::at,
// Surface::at, Texture::row): an index outside its range stops the program
// at once, with a line on the standard error naming the access, the index
// and the range. They are made in debug builds (NDEBUG not set) and in
// builds with AddressSanitizer (the sanitize and fuzz builds), and compiled
// away elsewhere: the native and Windows release builds pay nothing for
// them. HOST_INDEX_CHECKS set to 1 or 0 on the command line decides for any
// build.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifndef HOST_INDEX_CHECKS
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
#define HOST_INDEX_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOST_INDEX_CHECKS 1
#endif
#endif
#endif
#ifndef HOST_INDEX_CHECKS
#define HOST_INDEX_CHECKS 0
#endif

namespace host {

inline constexpr bool kIndexChecks = HOST_INDEX_CHECKS != 0;

// Stops the program: `index` of the access `what` lies outside [begin, end).
[[noreturn, gnu::cold]] inline void index_fault(const char* what, const char* name,
                                                std::int64_t index, std::int64_t begin,
                                                std::int64_t end) {
    std::fprintf(stderr, "%s: %s %lld outside [%lld, %lld)\n", what, name,
                 static_cast<long long>(index), static_cast<long long>(begin),
                 static_cast<long long>(end));
    std::abort();
}

// The index lies in [begin, end), or the program stops (where checks are made).
inline void check_index(const char* what, const char* name, std::int64_t index, std::int64_t begin,
                        std::int64_t end) {
    if constexpr (kIndexChecks) {
        if (index < begin || index >= end) [[unlikely]] {
            index_fault(what, name, index, begin, end);
        }
    }
}

}  // namespace host
