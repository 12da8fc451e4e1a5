// The frame every gauge module is built on.
//
// A module defines its records (element tree, tables, mouse list; the
// builders in frame/elements.h and frame/mouse_lists.h fill in all but its
// own fields), its callbacks, a GAUGEHDR named `gauge_header` made with
// make_gauge_header(), and a GaugeModule named `gauge_module` saying what it
// adds to the seven routines. The frame supplies the exports, the routines
// and the entry point.
#pragma once

#include "frame/abi.h"

namespace frame {

// What one module adds to the seven routines. Lists of variables are
// null-terminated; a null list or routine means the module adds nothing there.
struct GaugeModule {
    ELEMENT_HEADER** head_element;  // the head-element variable, pointing at the face
    MOUSERECT* mouse_list;          // null when the gauge has no mouse list
    MODULE_VAR* const* bind_at_install;
    MODULE_VAR* const* bind_at_initialize;
    void (*install_addition)(ModuleHandle resources);  // after the variables, before the mouse list
    void (*kill_addition)();                           // first thing at kill
};

void GAUGE_CALL query_routine();
void GAUGE_CALL install_routine(ModuleHandle resources);
void GAUGE_CALL initialize_routine();
void GAUGE_CALL update_routine();
void GAUGE_CALL generate_routine(std::uint32_t phase);
void GAUGE_CALL draw_routine();
void GAUGE_CALL kill_routine();

inline constexpr std::uint32_t kDefaultSizeMm = 57;

// The gauge header of a module: its name, its tree, its size, the frame's routines.
constexpr GAUGEHDR make_gauge_header(const char* gauge_name, ELEMENT_HEADER** head_element,
                                     std::uint32_t default_size_mm = kDefaultSizeMm) {
    return GAUGEHDR{
        .version = kGaugeHeaderVersion,
        .gauge_name = gauge_name,
        .element_list = head_element,
        .query_routine = query_routine,
        .install_routine = install_routine,
        .initialize_routine = initialize_routine,
        .update_routine = update_routine,
        .generate_routine = generate_routine,
        .draw_routine = draw_routine,
        .kill_routine = kill_routine,
        .reserved = 0,
        .default_size_mm = default_size_mm,
    };
}

// The panel services table, read afresh from ImportTable at every call.
PANEL_SERVICES* services();

}  // namespace frame

// Defined by each module.
extern GAUGEHDR gauge_header;
extern const frame::GaugeModule gauge_module;
