// A frame as PNG bytes in memory (RGB, 8 bits a channel), for the snapshot.
// The live panel's frames are opaque, so no alpha is stored.
#pragma once

#include <cstdint>
#include <vector>

#include "host/bitmaps/canvas.h"

namespace live {

// Empty when libpng fails.
std::vector<std::uint8_t> png_bytes(const host::Canvas& canvas);

}  // namespace live
