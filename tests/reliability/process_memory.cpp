#include "tests/reliability/process_memory.h"

#if defined(_WIN32)
#include <windows.h>
// windows.h first: psapi.h builds on its types.
#include <psapi.h>
#else
#include <malloc.h>
#endif

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define RELIABILITY_WITH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RELIABILITY_WITH_ASAN 1
#endif
#endif

#if defined(RELIABILITY_WITH_ASAN)
// AddressSanitizer's count of the heap bytes in use (not in every compiler's headers).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace reliability {

std::uint64_t memory_in_use() {
#if defined(_WIN32)
    // The committed private memory of the address space, region by region.
    std::uint64_t committed = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (const char* at = nullptr;
         VirtualQuery(at, &region, sizeof region) == sizeof region && region.RegionSize != 0;
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            committed += region.RegionSize;
        if (static_cast<const char*>(region.BaseAddress) + region.RegionSize < at) break;
    }
    return committed;
#elif defined(RELIABILITY_WITH_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

const char* memory_measure() {
#if defined(_WIN32)
    return "committed private bytes";
#elif defined(RELIABILITY_WITH_ASAN)
    return "heap bytes in use (AddressSanitizer)";
#else
    return "heap bytes in use (C library)";
#endif
}

std::optional<std::uint32_t> open_handles() {
#if defined(_WIN32)
    // Where the count is not kept (Wine answers 0), there is none to compare.
    DWORD count = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0) return count;
#endif
    return std::nullopt;
}

std::optional<std::uint64_t> process_heap_blocks() {
#if defined(_WIN32)
    HANDLE heap = GetProcessHeap();
    if (!HeapLock(heap)) return std::nullopt;
    std::uint64_t busy = 0;
    PROCESS_HEAP_ENTRY entry{};
    entry.lpData = nullptr;
    while (HeapWalk(heap, &entry)) {
        if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) ++busy;
    }
    const bool walked = GetLastError() == ERROR_NO_MORE_ITEMS;
    HeapUnlock(heap);
    if (walked) return busy;
#endif
    return std::nullopt;
}

}  // namespace reliability
