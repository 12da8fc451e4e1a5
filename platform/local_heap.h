// Watching the local heap: how many blocks are out, so a test can show that
// what was allocated was given back.
#pragma once

#include <cstddef>

#include "platform/export.h"

namespace platform {

PLATFORM_EXPORT std::size_t local_blocks_in_use();
PLATFORM_EXPORT std::size_t local_allocations();  // every block handed out since start

}  // namespace platform
