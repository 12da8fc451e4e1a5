// A bitmap from a module's resources by its numeric id, found through
// FindResourceA / LoadResource / LockResource / SizeofResource with
// RT_BITMAP: the system's on Windows, the platform library's natively.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "frame/abi.h"
#include "host/bitmaps/bitmap.h"
#include "host/bitmaps/texture.h"

namespace host {

// The bitmap, or nothing with the reason in *error ("bitmap 2003 is not
// among the module's resources", "bitmap 1000: width 0 is not positive").
std::optional<Bitmap> load_resource_bitmap(ModuleHandle resources, std::uint32_t id,
                                           std::string* error);

// The bitmap made a texture as make_texture makes it, read straight from
// the resource; nothing with the same reason as load_resource_bitmap.
std::optional<Texture> load_resource_texture(ModuleHandle resources, std::uint32_t id,
                                             bool transparent_black, std::string* error);

}  // namespace host
