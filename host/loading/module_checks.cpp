/*
 * Decides whether an opened library has the shape of a gauge module, using small predicates that
 * each return a failure sentence or nothing. The kChecks table fixes their order, and
 * first_module_problem walks it and stops at the first sentence. Later predicates follow pointers
 * that earlier ones have found non-null, so they are not meant to be run alone or in another
 * order. They only read the exports; no routine of the module is called.
 */
#include "host/loading/module_checks.h"

#include <array>
#include <cstdio>

#if !defined(_WIN32)
#include "platform/native_resources.h"
#endif

namespace host {
namespace {

std::string hex(std::uint32_t value) {
    // The longest result, 0xFFFFFFFF, takes 10 characters and a terminator, so 16 are enough.
    char text[16];
    std::snprintf(text, sizeof(text), "0x%X", static_cast<unsigned>(value));
    return text;
}

std::optional<std::string> has_linkage(const ModuleExports& exports) {
    if (exports.linkage == nullptr) return "not a gauge module: no Linkage export";
    return std::nullopt;
}

std::optional<std::string> has_import_table(const ModuleExports& exports) {
    if (exports.import_table == nullptr) return "not a gauge module: no ImportTable export";
    return std::nullopt;
}

#if !defined(_WIN32)
std::optional<std::string> has_resource_directory(const ModuleExports& exports) {
    if (exports.resources == nullptr) return "not a gauge module: no GaugeResources export";
    const auto* directory = static_cast<const NativeResourceDirectory*>(exports.resources);
    // An export of the right name may still be something else, so its first use is this comparison
    // of the magic value.
    if (directory->magic != kNativeResourceMagic) {
        return "GaugeResources is not a resource directory";
    }
    return std::nullopt;
}
#endif

std::optional<std::string> module_id_matches(const ModuleExports& exports) {
    const std::uint32_t id = exports.linkage->module_id;
    if (id != kModuleId) return "module id is " + hex(id) + ", expected " + hex(kModuleId);
    return std::nullopt;
}

std::optional<std::string> has_services_entry(const ModuleExports& exports) {
    // Follows import_table without a test of its own; has_import_table has already refused a null
    // one.
    const std::uint32_t id = exports.import_table->services.id;
    if (id != kServicesImportId) {
        return "ImportTable's first entry has id " + hex(id) + ", expected the services entry " +
               hex(kServicesImportId);
    }
    return std::nullopt;
}

std::optional<std::string> holds_one_gauge_header(const ModuleExports& exports) {
    // The list ends with a null entry, so a list of exactly one header has a non-null entry 0 and
    // a null entry 1. Entry 1 is read only once entry 0 is known not to be the end. The checks
    // after this one use entry 0 freely.
    GAUGEHDR* const* headers = exports.linkage->gauge_headers;
    if (headers[0] == nullptr) return "the gauge header list is empty";
    if (headers[1] != nullptr) return "the gauge header list holds more than one gauge header";
    return std::nullopt;
}

std::optional<std::string> header_version_matches(const ModuleExports& exports) {
    const std::uint32_t version = exports.linkage->gauge_headers[0]->version;
    if (version != kGaugeHeaderVersion) {
        return "gauge header version is " + std::to_string(version) + ", expected " +
               std::to_string(kGaugeHeaderVersion);
    }
    return std::nullopt;
}

std::optional<std::string> has_gauge_name(const ModuleExports& exports) {
    if (exports.linkage->gauge_headers[0]->gauge_name == nullptr) {
        return "the gauge header has no gauge name";
    }
    return std::nullopt;
}

std::optional<std::string> has_every_routine(const ModuleExports& exports) {
    const GAUGEHDR& header = *exports.linkage->gauge_headers[0];
    // The names are spliced into the message: a null draw_routine gives "the gauge header has no
    // draw routine". When several are null, the first in this table is the one named. A routine
    // added here needs the array size changed too.
    const std::array<std::pair<const char*, const void*>, 7> routines = {{
        {"query", reinterpret_cast<const void*>(header.query_routine)},
        {"install", reinterpret_cast<const void*>(header.install_routine)},
        {"initialize", reinterpret_cast<const void*>(header.initialize_routine)},
        {"update", reinterpret_cast<const void*>(header.update_routine)},
        {"generate", reinterpret_cast<const void*>(header.generate_routine)},
        {"draw", reinterpret_cast<const void*>(header.draw_routine)},
        {"kill", reinterpret_cast<const void*>(header.kill_routine)},
    }};
    for (const auto& [name, routine] : routines) {
        if (routine == nullptr) return std::string("the gauge header has no ") + name + " routine";
    }
    return std::nullopt;
}

std::optional<std::string> has_face(const ModuleExports& exports) {
    // Two levels can be null: the pointer to the list, and the list's first entry. The outer one
    // is tested first because the second test reads through it.
    ELEMENT_HEADER** head = exports.linkage->gauge_headers[0]->element_list;
    if (head == nullptr) return "the gauge header has no element list";
    if (*head == nullptr) return "the gauge header's element list names no face";
    return std::nullopt;
}

// Order matters here. The export checks come first because the rest dereference the exports, and
// the one-header check precedes the version, name, routine and element list checks, which read
// gauge_headers[0]. A new check belongs after those that guard the pointers it follows.
constexpr ModuleCheck kChecks[] = {
    {.name = "exports Linkage", .run = has_linkage},
    {.name = "exports ImportTable", .run = has_import_table},
#if !defined(_WIN32)
    {.name = "exports its resource directory", .run = has_resource_directory},
#endif
    {.name = "module id", .run = module_id_matches},
    {.name = "services entry", .run = has_services_entry},
    {.name = "one gauge header", .run = holds_one_gauge_header},
    {.name = "gauge header version", .run = header_version_matches},
    {.name = "gauge name", .run = has_gauge_name},
    {.name = "seven routines", .run = has_every_routine},
    {.name = "element list", .run = has_face},
};

}  // namespace

std::span<const ModuleCheck> module_checks() {
    return kChecks;
}

std::optional<std::string> first_module_problem(const ModuleExports& exports) {
    for (const ModuleCheck& check : kChecks) {
        if (auto problem = check.run(exports)) return problem;
    }
    return std::nullopt;
}

}  // namespace host
