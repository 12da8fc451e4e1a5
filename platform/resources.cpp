// Resource lookup over a native module's resource directory, by numeric id
// or by name; names compare without regard to case, as Windows does.
#include <cstring>
#include <strings.h>

#include "platform/native_resources.h"
#include "platform/win32.h"

namespace {

const NativeResourceDirectory* directory_of(HMODULE module) {
    const auto* directory = static_cast<const NativeResourceDirectory*>(module);
    if (directory == nullptr || directory->magic != kNativeResourceMagic) return nullptr;
    return directory;
}

bool names_match(const NativeResource& resource, LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        return resource.name == nullptr &&
               resource.id == static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(name));
    }
    return resource.name != nullptr && strcasecmp(resource.name, name) == 0;
}

}  // namespace

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    const NativeResourceDirectory* directory = directory_of(module);
    if (directory == nullptr || name == nullptr || !IS_INTRESOURCE(type)) return nullptr;
    const auto wanted_type = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(type));
    for (std::uint32_t i = 0; i < directory->count; ++i) {
        const NativeResource& resource = directory->entries[i];
        if (resource.type == wanted_type && names_match(resource, name)) {
            return const_cast<NativeResource*>(&resource);
        }
    }
    return nullptr;
}

HGLOBAL LoadResource(HMODULE /*module*/, HRSRC resource) {
    if (resource == nullptr) return nullptr;
    return const_cast<unsigned char*>(static_cast<const NativeResource*>(resource)->data);
}

LPVOID LockResource(HGLOBAL loaded) { return loaded; }

DWORD SizeofResource(HMODULE /*module*/, HRSRC resource) {
    if (resource == nullptr) return 0;
    return static_cast<const NativeResource*>(resource)->size;
}
