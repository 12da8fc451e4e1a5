/*
 * Loads a gauge module into the process and points its import table at one static service table,
 * so the module's service calls land in the small functions here. Those count calls and answer
 * kDone, and the variable services also copy values from a token array that callers fill
 * beforehand. Separately, the element tree can be walked for its value callbacks, which are then
 * called directly. The array, the counters and the table are shared by all loaded modules, and the
 * call counts carry on from one load to the next.
 */
#include "host/bare/bare_host.h"

#include <dlfcn.h>

namespace bare_host {
namespace {

constexpr std::uint32_t kDone = 1;

TokenValues values{};
ServiceCounts counts;

// The token is checked against the array's size: 1023 reads the last entry, 1024 gives 0.0.
void refresh(MODULE_VAR* variable) {
    variable->value = variable->token < kTokenCount ? values[variable->token] : 0.0;
}

std::uint32_t GAUGE_CALL element_service(ELEMENT_HEADER*) {
    ++counts.element_services;
    return kDone;
}
// Separate from element_service only because its table entry takes another signature; all the
// element services add to one counter.
std::uint32_t GAUGE_CALL element_install(ELEMENT_HEADER*, ModuleHandle) {
    ++counts.element_services;
    return kDone;
}
std::uint32_t GAUGE_CALL element_generate(ELEMENT_HEADER*, std::uint32_t) {
    ++counts.element_services;
    return kDone;
}
// The face size pointer is not read: the bare host loads no bitmaps, so the
// face's image field is null and the pointer formed from it leads nowhere.
std::uint32_t GAUGE_CALL mouse_install(MOUSERECT* list, GAUGEHDR*, std::int32_t*) {
    // The list stays the module's own memory, so the pointer is dropped when a module is loaded or
    // unloaded.
    counts.mouse_list = list;
    return kDone;
}
std::uint32_t GAUGE_CALL mouse_service(MOUSERECT*, GAUGEHDR*) {
    return kDone;
}
std::uint32_t GAUGE_CALL initialize_var(MODULE_VAR* variable) {
    ++counts.initialize_var;
    refresh(variable);
    return kDone;
}
std::uint32_t GAUGE_CALL lookup_var(MODULE_VAR* variable) {
    ++counts.lookup_var;
    refresh(variable);
    return kDone;
}

PANEL_SERVICES table = {
    .element_list_query = element_service,
    .element_list_install = element_install,
    .element_list_initialize = element_service,
    .element_list_update = element_service,
    .element_list_generate = element_generate,
    .element_list_plot = element_service,
    .element_list_kill = element_service,
    .mouse_list_install = mouse_install,
    .mouse_list_register = mouse_service,
    .mouse_list_unregister = mouse_service,
    .initialize_var = initialize_var,
    .lookup_var = lookup_var,
};

void add_slot(std::vector<ValueSlot>& slots, ELEMENT_HEADER* element, const char* slot,
              ValueCallback callback, MODULE_VAR* variable) {
    if (callback != nullptr) slots.push_back({element, slot, callback, variable});
}

// Adds an element before descending to its children, which gives the drawing order. A sprite can
// add up to three slots, a needle or icon one; other kinds add none, but their children are still
// visited.
void collect(ELEMENT_HEADER* element, std::vector<ValueSlot>& slots) {
    switch (element->kind) {
        case ELEMENT_NEEDLE_KIND: {
            auto* needle = reinterpret_cast<ELEMENT_NEEDLE*>(element);
            add_slot(slots, element, "needle", needle->callback, &needle->source_var);
            break;
        }
        case ELEMENT_ICON_KIND: {
            auto* icon = reinterpret_cast<ELEMENT_ICON*>(element);
            add_slot(slots, element, "icon", icon->callback, &icon->source_var);
            break;
        }
        case ELEMENT_SPRITE_KIND: {
            auto* sprite = reinterpret_cast<ELEMENT_SPRITE*>(element);
            add_slot(slots, element, "sprite x", sprite->callback_x, &sprite->source_var_x);
            add_slot(slots, element, "sprite y", sprite->callback_y, &sprite->source_var_y);
            add_slot(slots, element, "sprite rotation", sprite->callback_rotation,
                     &sprite->source_var_rotation);
            break;
        }
        default:
            break;
    }
    // A leaf may have no child array at all; otherwise the array ends with a null pointer.
    if (element->next_element == nullptr) return;
    for (ELEMENT_HEADER** child = element->next_element; *child != nullptr; ++child) {
        collect(*child, slots);
    }
}

}  // namespace

TokenValues& token_values() {
    return values;
}

ServiceCounts& service_counts() {
    return counts;
}

PANEL_SERVICES* services() {
    return &table;
}

std::unique_ptr<Module> Module::load(const std::string& path, std::string* error) {
    // RTLD_NOW makes an unresolved symbol fail here and not in a later call; RTLD_LOCAL keeps a
    // module's exports out of the symbol lookup of others.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        *error = dlerror();
        return nullptr;
    }
    auto* linkage = static_cast<LINKAGE*>(dlsym(library, "Linkage"));
    auto* imports = static_cast<IMPORT_TABLE*>(dlsym(library, "ImportTable"));
    void* resources = dlsym(library, "GaugeResources");
    // The first header is required because header() and face() go through it. The resource export
    // is not: without it the handle is null.
    if (linkage == nullptr || imports == nullptr || linkage->gauge_headers[0] == nullptr) {
        *error = path + ": not a gauge module";
        dlclose(library);
        return nullptr;
    }
    // Must precede module_init, which runs module code that may already call a service.
    imports->services.pointer = &table;
    counts.mouse_list = nullptr;  // a list of a module loaded before is no longer there
    linkage->module_init();
    return std::unique_ptr<Module>(new Module(library, linkage, resources));
}

// The deinit function lives in the library, so it has to run before dlclose unmaps it.
Module::~Module() {
    linkage_->module_deinit();
    dlclose(library_);
    counts.mouse_list = nullptr;
}

std::vector<ValueSlot> value_slots(ELEMENT_HEADER* face) {
    std::vector<ValueSlot> slots;
    if (face != nullptr) collect(face, slots);
    return slots;
}

// Writes the variable directly, past the token array. A callback that itself calls lookup_var on
// this variable gets the array's value instead. The slot's module must still be loaded.
double call(const ValueSlot& slot, double value) {
    slot.variable->value = value;
    return slot.callback(slot.variable);
}

std::vector<MOUSERECT*> click_areas(MOUSERECT* list) {
    std::vector<MOUSERECT*> areas;
    if (list == nullptr) return areas;
    // Stops only at the end marker, so the list must have one.
    for (MOUSERECT* rect = list; rect->type != MOUSE_RECT_EOL; ++rect) {
        if (rect->type == MOUSE_RECT_CHILD && rect->callback != nullptr) areas.push_back(rect);
    }
    return areas;
}

}  // namespace bare_host
