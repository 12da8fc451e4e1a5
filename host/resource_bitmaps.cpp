/*
 * Finds a bitmap in a module's resources by number and hands its bytes to parse_bitmap, turning
 * each failure into an empty result with a reason.
 */
#include "host/resource_bitmaps.h"

#include <span>

#include "platform/win32.h"

namespace host {
namespace {

constexpr std::uint32_t kLargestResourceId = 0xFFFF;

// The reason is dropped when the caller passed no string.
std::optional<Bitmap> refuse(std::string* error, std::string reason) {
    if (error != nullptr) *error = std::move(reason);
    return std::nullopt;
}

}  // namespace

std::optional<Bitmap> load_resource_bitmap(ModuleHandle resources, std::uint32_t id,
                                           std::string* error) {
    const std::string name = "bitmap " + std::to_string(id);
    // MAKEINTRESOURCEA keeps only the low 16 bits, so without this check 65537 would look up
    // bitmap 1.
    if (id == 0 || id > kLargestResourceId) {
        return refuse(error, name + " is not a valid resource id");
    }
    const auto module = static_cast<HMODULE>(resources);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_BITMAP);
    if (found == nullptr) return refuse(error, name + " is not among the module's resources");
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) return refuse(error, name + " cannot be loaded");
    // Bounds what parse_bitmap may read. The data belongs to the module and is not freed here.
    const DWORD size = SizeofResource(module, found);

    std::string reason;
    auto bitmap = parse_bitmap(std::span(static_cast<const std::uint8_t*>(data), size), &reason);
    if (!bitmap) return refuse(error, name + ": " + reason);
    return bitmap;
}

}  // namespace host
