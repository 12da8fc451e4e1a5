// A module written by hand, not on the frame, so that each build of it can
// break one rule the loader checks: compiled with PROBE_FAULT_<name>, it
// carries that one fault; compiled without, it is a well-formed module that
// reports its init and deinit calls.
#include <cstdint>

#include "frame/abi.h"

#if !defined(_WIN32)
#include "platform/native_resources.h"
#endif

#if defined(_WIN32)
#define PROBE_EXPORT __declspec(dllexport)
#else
#define PROBE_EXPORT __attribute__((visibility("default")))
#endif

namespace {
constexpr std::uint32_t kWrongServicesId = 0x0E;
}

extern "C" {
#if !defined(PROBE_FAULT_NO_IMPORT_TABLE)
PROBE_EXPORT IMPORT_TABLE ImportTable = {
#if defined(PROBE_FAULT_SERVICES_ID)
    .services = {.id = kWrongServicesId, .pointer = nullptr},
#else
    .services = {.id = kServicesImportId, .pointer = nullptr},
#endif
    .end = {.id = 0, .pointer = nullptr},
};
#define PROBE_IMPORTS ImportTable
#else
IMPORT_TABLE probe_imports = {};
#define PROBE_IMPORTS probe_imports
#endif

// Set by the module init routine: 1 when the services pointer was already there.
PROBE_EXPORT std::int32_t probe_init_saw_services = 0;
PROBE_EXPORT std::int32_t probe_init_calls = 0;
// The module deinit routine adds one to the counter this points at, if any.
PROBE_EXPORT std::int32_t* probe_deinit_counter = nullptr;
}

namespace {

constexpr std::uint32_t kWrongModuleId = 0x12;
constexpr std::uint32_t kWrongVersion = 600;

[[maybe_unused]] void GAUGE_CALL probe_init() {
    ++probe_init_calls;
    probe_init_saw_services = PROBE_IMPORTS.services.pointer != nullptr ? 1 : 0;
}

[[maybe_unused]] void GAUGE_CALL probe_deinit() {
    if (probe_deinit_counter != nullptr) ++*probe_deinit_counter;
}

void GAUGE_CALL no_argument_routine() {}
[[maybe_unused]] void GAUGE_CALL install_routine(ModuleHandle) {}
void GAUGE_CALL generate_routine(std::uint32_t) {}

[[maybe_unused]] ELEMENT_STATIC_IMAGE face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE_KIND, .bitmap_id = 1000}};

#if defined(PROBE_FAULT_NO_FACE)
ELEMENT_HEADER* head_element = nullptr;
#else
ELEMENT_HEADER* head_element = &face.header;
#endif

constexpr GAUGEHDR make_header() {
    return GAUGEHDR {
#if defined(PROBE_FAULT_VERSION)
        .version = kWrongVersion,
#else
        .version = kGaugeHeaderVersion,
#endif
#if defined(PROBE_FAULT_NO_GAUGE_NAME)
        .gauge_name = nullptr,
#else
        .gauge_name = "Probe_Gauge",
#endif
        .element_list = &head_element, .query_routine = no_argument_routine,
#if defined(PROBE_FAULT_NO_INSTALL_ROUTINE)
        .install_routine = nullptr,
#else
        .install_routine = install_routine,
#endif
        .initialize_routine = no_argument_routine, .update_routine = no_argument_routine,
        .generate_routine = generate_routine, .draw_routine = no_argument_routine,
        .kill_routine = no_argument_routine, .reserved = 0, .default_size_mm = 57,
    };
}

constinit GAUGEHDR gauge_header = make_header();
constinit GAUGEHDR second_header = make_header();

}  // namespace

extern "C" {

#if !defined(PROBE_FAULT_NO_LINKAGE)
PROBE_EXPORT LINKAGE Linkage = {
#if defined(PROBE_FAULT_MODULE_ID)
    .module_id = kWrongModuleId,
#else
    .module_id = kModuleId,
#endif
    .module_init = probe_init,
    .module_deinit = probe_deinit,
    .reserved = {0, 0, 0},
#if defined(PROBE_FAULT_EMPTY_HEADER_LIST)
    .gauge_headers = {nullptr, nullptr},
#elif defined(PROBE_FAULT_TWO_HEADERS)
    .gauge_headers = {&gauge_header, &second_header},
#else
    .gauge_headers = {&gauge_header, nullptr},
#endif
};
#endif

#if !defined(_WIN32) && !defined(PROBE_FAULT_NO_RESOURCES)
PROBE_EXPORT NativeResourceDirectory GaugeResources = {
    .magic = kNativeResourceMagic,
    .count = 0,
    .entries = nullptr,
};
#endif

}  // extern "C"
