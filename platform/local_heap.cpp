// The local heap: blocks from the C heap, zero-filled when asked.
#include <cstdlib>

#include "platform/win32.h"

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
    if ((flags & LMEM_ZEROINIT) != 0) return std::calloc(1, bytes == 0 ? 1 : bytes);
    return std::malloc(bytes == 0 ? 1 : bytes);
}

HLOCAL LocalFree(HLOCAL block) {
    std::free(block);
    return nullptr;
}
