// The resources of a native module. A Windows module carries its bitmaps and
// WAVE images in its resource section; a native module carries the same bytes
// in this directory, which it exports as `GaugeResources`. The directory's
// address is the module's resource handle.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kNativeResourceMagic = 0x53455247;  // "GRES"

struct NativeResource {
    std::uint32_t type;         // 2 bitmap, 10 raw data
    std::uint32_t id;           // numeric id, or 0 when the resource has a name
    const char* name;           // the name as stored, or null
    const unsigned char* data;  // bitmaps start at the BITMAPINFOHEADER, as in a resource section
    std::uint32_t size;
};

struct NativeResourceDirectory {
    std::uint32_t magic;
    std::uint32_t count;
    const NativeResource* entries;
};

inline constexpr const char* kNativeResourceSymbol = "GaugeResources";
