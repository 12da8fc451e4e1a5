/*
 * Turns a numeric id into a decoded bitmap or texture by way of a module's resource bytes. Both
 * loaders get a read-only view of those bytes through one lookup, then hand it to different
 * decoders. Failure at either stage becomes an empty result and a reason that names the id.
 */
#include "host/bitmaps/resource_bitmaps.h"

#include <span>

#include "platform/win32.h"

namespace host {
namespace {

constexpr std::uint32_t kLargestResourceId = 0xFFFF;

std::string name_of(std::uint32_t id) {
    return "bitmap " + std::to_string(id);
}

// nullopt converts to an optional of either result type, so one return statement both records the
// reason and fails.
std::nullopt_t refuse(std::string* error, std::string reason) {
    if (error != nullptr) *error = std::move(reason);
    return std::nullopt;
}

// The resource's bytes, or nothing with the reason in *error.
std::optional<std::span<const std::uint8_t>> resource_bytes(ModuleHandle resources,
                                                            std::uint32_t id, std::string* error) {
    // MAKEINTRESOURCEA keeps only the low 16 bits, so without this check 65537 would look up
    // resource 1.
    if (id == 0 || id > kLargestResourceId) {
        return refuse(error, name_of(id) + " is not a valid resource id");
    }
    const auto module = static_cast<HMODULE>(resources);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_BITMAP);
    if (found == nullptr)
        return refuse(error, name_of(id) + " is not among the module's resources");
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) return refuse(error, name_of(id) + " cannot be loaded");
    const DWORD size = SizeofResource(module, found);
    // The span views the resource's own memory, so it holds only while the module stays loaded.
    return std::span(static_cast<const std::uint8_t*>(data), size);
}

}  // namespace

std::optional<Bitmap> load_resource_bitmap(ModuleHandle resources, std::uint32_t id,
                                           std::string* error) {
    const auto bytes = resource_bytes(resources, id, error);
    if (!bytes) return std::nullopt;
    // Caught in a local so that the id can be put before the decoder's reason.
    std::string reason;
    auto bitmap = parse_bitmap(*bytes, &reason);
    if (!bitmap) return refuse(error, name_of(id) + ": " + reason);
    return bitmap;
}

std::optional<Texture> load_resource_texture(ModuleHandle resources, std::uint32_t id,
                                             bool transparent_black, std::string* error) {
    const auto bytes = resource_bytes(resources, id, error);
    if (!bytes) return std::nullopt;
    std::string reason;
    auto texture = read_texture(*bytes, transparent_black, &reason);
    if (!texture) return refuse(error, name_of(id) + ": " + reason);
    return texture;
}

}  // namespace host
