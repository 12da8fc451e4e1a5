// The seven gauge routines, shared by every module. Each forwards to one
// panel service on the module's element tree and adds what the module's
// description asks for, in the order the host relies on.
#include "frame/gauge_frame.h"

#include <cstddef>
#include <cstdint>

#include "frame/exports.h"

namespace frame {
namespace {

void GAUGE_CALL module_init_deinit() {}

// The face size the host wrote into its image record, found from the
// record's address alone: the routine hands the address on without reading
// it, whatever the host left in the image field.
std::int32_t* face_size(ELEMENT_HEADER* face) {
    const auto record =
        reinterpret_cast<std::uintptr_t>(reinterpret_cast<ELEMENT_STATIC_IMAGE*>(face)->image);
    return reinterpret_cast<std::int32_t*>(record + offsetof(FACE_IMAGE_RECORD, width));
}

void bind_variables(MODULE_VAR* const* variables) {
    if (variables == nullptr) return;
    for (; *variables != nullptr; ++variables) services()->initialize_var(*variables);
}

}  // namespace

PANEL_SERVICES* services() {
    return ImportTable.services.pointer;
}

void GAUGE_CALL query_routine() {
    services()->element_list_query(*gauge_header.element_list);
}

void GAUGE_CALL install_routine(ModuleHandle resources) {
    ELEMENT_HEADER* face = *gauge_module.head_element;
    services()->element_list_install(face, resources);
    bind_variables(gauge_module.bind_at_install);
    if (gauge_module.install_addition != nullptr) gauge_module.install_addition(resources);
    if (MOUSERECT* list = gauge_module.mouse_list) {
        services()->mouse_list_install(list, &gauge_header, face_size(face));
        services()->mouse_list_register(list, &gauge_header);
    }
}

void GAUGE_CALL initialize_routine() {
    services()->element_list_initialize(*gauge_module.head_element);
    bind_variables(gauge_module.bind_at_initialize);
}

void GAUGE_CALL update_routine() {
    services()->element_list_update(*gauge_module.head_element);
}

void GAUGE_CALL generate_routine(std::uint32_t phase) {
    services()->element_list_generate(*gauge_module.head_element, phase);
}

void GAUGE_CALL draw_routine() {
    services()->element_list_plot(*gauge_module.head_element);
}

void GAUGE_CALL kill_routine() {
    if (gauge_module.kill_addition != nullptr) gauge_module.kill_addition();
    if (MOUSERECT* list = gauge_module.mouse_list) {
        services()->mouse_list_unregister(list, &gauge_header);
    }
    services()->element_list_kill(*gauge_module.head_element);
}

}  // namespace frame

extern "C" {

LINKAGE Linkage = {
    .module_id = kModuleId,
    .module_init = frame::module_init_deinit,
    .module_deinit = frame::module_init_deinit,
    .reserved = {0, 0, 0},
    .gauge_headers = {&gauge_header, nullptr},
};

IMPORT_TABLE ImportTable = {
    .services = {.id = kServicesImportId, .pointer = nullptr},
    .end = {.id = 0, .pointer = nullptr},
};

}  // extern "C"
