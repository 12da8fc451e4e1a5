// Resource lookup over a native module's resource directory, by numeric id
// or by name; names compare without regard to case, as Windows does.
#include <strings.h>
#include <cstring>

#include "platform/call_log.h"
#include "platform/call_text.h"
#include "platform/faults.h"
#include "platform/native_resources.h"
#include "platform/win32.h"

namespace {

// Looks resources up in a module's directory without copying or allocating anything. FindResourceA
// scans the entries and returns the address of the matching one as its handle; LoadResource and
// SizeofResource cast that handle back to read the entry's data pointer and size, and LockResource
// returns the pointer it is given. A non-null module handle must point to readable memory, because
// its magic is read to recognise a directory.
const NativeResourceDirectory* directory_of(HMODULE module) {
    const auto* directory = static_cast<const NativeResourceDirectory*>(module);
    if (directory == nullptr || directory->magic != kNativeResourceMagic) return nullptr;
    return directory;
}

bool names_match(const NativeResource& resource, LPCSTR name) {
    // A pointer value below 65536 is an id, not an address, so this test must precede strcasecmp:
    // MAKEINTRESOURCEA(5) matches an unnamed entry with id 5.
    if (IS_INTRESOURCE(name)) {
        return resource.name == nullptr &&
               resource.id == static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(name));
    }
    return resource.name != nullptr && strcasecmp(resource.name, name) == 0;
}

HRSRC find_resource(HMODULE module, LPCSTR name, LPCSTR type) {
    const NativeResourceDirectory* directory = directory_of(module);
    // A null name would otherwise pass as id 0. Entries store numeric types only, so a string type
    // finds nothing.
    if (directory == nullptr || name == nullptr || !IS_INTRESOURCE(type)) return nullptr;
    const auto wanted_type = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(type));
    for (std::uint32_t i = 0; i < directory->count; ++i) {
        const NativeResource& resource = directory->entries[i];
        if (resource.type == wanted_type && names_match(resource, name)) {
            // With duplicates the first entry in directory order wins. The cast only fits the
            // non-const handle type; the entry is still read-only.
            return const_cast<NativeResource*>(&resource);
        }
    }
    return nullptr;
}

}  // namespace

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    using namespace platform;
    const LogEntry call("", "FindResourceA",
                        arguments(static_cast<const void*>(module), Quoted{name}, Quoted{type}));
    if (fault_fires(Fault::FindResource)) return call.returns_pointer(nullptr);
    return call.returns_pointer(find_resource(module, name, type));
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    using namespace platform;
    const LogEntry call(
        "", "LoadResource",
        arguments(static_cast<const void*>(module), static_cast<const void*>(resource)));
    // The module is only logged; the handle alone leads to the data.
    if (resource == nullptr || fault_fires(Fault::LoadResource))
        return call.returns_pointer(nullptr);
    return call.returns_pointer(
        const_cast<unsigned char*>(static_cast<const NativeResource*>(resource)->data));
}

LPVOID LockResource(HGLOBAL loaded) {
    using namespace platform;
    const LogEntry call("", "LockResource", arguments(static_cast<const void*>(loaded)));
    if (loaded == nullptr || fault_fires(Fault::LockResource)) return call.returns_pointer(nullptr);
    return call.returns_pointer(loaded);
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    using namespace platform;
    const LogEntry call(
        "", "SizeofResource",
        arguments(static_cast<const void*>(module), static_cast<const void*>(resource)));
    if (resource == nullptr || fault_fires(Fault::SizeofResource)) return call.returns_count(0);
    return call.returns_count(static_cast<const NativeResource*>(resource)->size);
}
