// The local heap: blocks from the C heap, zero-filled when asked. The heap
// knows its blocks, so freeing one twice or freeing a stranger fails as on
// Windows (the block comes back) instead of corrupting the C heap.
#include "platform/local_heap.h"

#include <cstdlib>
#include <unordered_set>

#include "platform/call_log.h"
#include "platform/call_text.h"
#include "platform/faults.h"
#include "platform/win32.h"

namespace {
std::unordered_set<HLOCAL> blocks;
std::size_t allocations = 0;
}  // namespace

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
    using namespace platform;
    const LogEntry call("", "LocalAlloc", arguments(Hex{flags}, bytes));
    if (fault_fires(Fault::LocalAlloc)) return call.returns_pointer(nullptr);
    const SIZE_T size = bytes == 0 ? 1 : bytes;
    HLOCAL block = (flags & LMEM_ZEROINIT) != 0 ? std::calloc(1, size) : std::malloc(size);
    if (block != nullptr) {
        blocks.insert(block);
        ++allocations;
    }
    return call.returns_pointer(block);
}

HLOCAL LocalFree(HLOCAL block) {
    using namespace platform;
    const LogEntry call("", "LocalFree", arguments(static_cast<const void*>(block)));
    if (block == nullptr) return call.returns_pointer(nullptr);
    if (blocks.erase(block) == 0) return call.returns_pointer(block);
    std::free(block);
    return call.returns_pointer(nullptr);
}

namespace platform {
std::size_t local_blocks_in_use() {
    return blocks.size();
}
std::size_t local_allocations() {
    return allocations;
}
}  // namespace platform
