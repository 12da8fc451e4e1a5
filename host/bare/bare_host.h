// A bare host for native modules: dlopen, the two exports, and a panel
// services table whose services do nothing but keep the variables. Value
// callbacks reached through it cost what the module's own code costs.
//
//     auto module = bare_host::Module::load(path);     // null, with *error, on failure
//     for (const bare_host::ValueSlot& slot : bare_host::value_slots(module->face()))
//         double shown = bare_host::call(slot, 42.0);
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/abi.h"

namespace bare_host {

// The host variables the bare services keep, by token.
inline constexpr std::size_t kTokenCount = 1024;
using TokenValues = std::array<double, kTokenCount>;

// What initialize_var and lookup_var write into a MODULE_VAR: the value of
// its token (0 for a token beyond the table).
TokenValues& token_values();

// What the bare services saw: how often each was called, and the mouse list
// installed by the module loaded now (null when it installed none).
struct ServiceCounts {
    std::uint64_t element_services = 0;
    std::uint64_t initialize_var = 0;
    std::uint64_t lookup_var = 0;
    MOUSERECT* mouse_list = nullptr;
};
ServiceCounts& service_counts();

PANEL_SERVICES* services();

// A loaded native module with the bare services stored in its ImportTable.
class Module {
  public:
    static std::unique_ptr<Module> load(const std::string& path, std::string* error);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    LINKAGE& linkage() const { return *linkage_; }
    GAUGEHDR& header() const { return *linkage_->gauge_headers[0]; }
    ELEMENT_HEADER* face() const { return *header().element_list; }
    // The module's resource handle: its exported resource directory.
    ModuleHandle resources() const { return resources_; }

  private:
    Module(void* library, LINKAGE* linkage, ModuleHandle resources)
        : library_(library), linkage_(linkage), resources_(resources) {}

    void* library_;
    LINKAGE* linkage_;
    ModuleHandle resources_;
};

// A value callback as an element holds it, with the variable it is given.
struct ValueSlot {
    ELEMENT_HEADER* element;
    const char* slot;  // "needle", "icon", "sprite x", "sprite y", "sprite rotation"
    ValueCallback callback;
    MODULE_VAR* variable;
};

// Every value callback of the tree, elements in drawing order; elements
// without a callback are left out.
std::vector<ValueSlot> value_slots(ELEMENT_HEADER* face);

// As the host calls it: the variable refreshed with `value`, then the callback.
double call(const ValueSlot& slot, double value);

// The click areas (children with a mouse callback) of a mouse list, in order.
std::vector<MOUSERECT*> click_areas(MOUSERECT* list);

}  // namespace bare_host
