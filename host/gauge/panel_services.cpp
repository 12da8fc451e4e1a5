/*
 * The services a gauge module calls back into the host, gathered in one table that Gauge::open
 * hands over on loading. Each call is logged, then its arguments are checked, then the work goes
 * to the element, mouse or variable code. The gauge concerned is found through a gauge header or,
 * for a variable, through the routine now running. A service that cannot do its work returns 0, in
 * many cases with a problem noted in the gauge's state. A tree must be installed before it is
 * initialized, updated, generated, plotted or killed.
 */
#include "host/gauge/panel_services.h"

#include <exception>
#include <set>

#include "host/drawing/element_drawing.h"
#include "host/gauge/element_lifecycle.h"
#include "host/gauge/gauge_state.h"
#include "host/gauge/service_log.h"
#include "host/mouse/mouse_areas.h"
#include "host/variables/variable_store.h"

namespace host {
namespace {

constexpr std::uint32_t kDone = 1;
constexpr std::uint32_t kRefused = 0;

// Standalone variables bound while no gauge routine of the host's was
// running (a test calling the services directly).
std::set<const MODULE_VAR*>& loose_bindings() {
    static std::set<const MODULE_VAR*> bindings;
    return bindings;
}

// A variable carries no gauge of its own, so it is booked to the gauge whose routine is running.
std::set<const MODULE_VAR*>& bindings() {
    GaugeState* running = current_gauge_state();
    return running != nullptr ? running->bound_variables : loose_bindings();
}

// Without a state the problem goes to the running gauge; with no gauge running either, it is
// dropped.
void report(GaugeState* state, const std::string& problem) {
    if (state == nullptr) state = current_gauge_state();
    if (state != nullptr) state->report(problem);
}

// Runs a service's work; nothing thrown leaves the service.
template <typename Work>
std::uint32_t guarded(GaugeState* state, const char* service, Work work) {
    // The callers are module routines reached through a C-style table, so an exception is turned
    // into a noted problem and a refusal here.
    try {
        return work();
    } catch (const std::exception& error) {
        report(state, std::string(service) + ": " + error.what());
    } catch (...) {
        report(state, std::string(service) + ": failed");
    }
    return kRefused;
}

// The installed gauge an element belongs to, or null.
GaugeState* installed_gauge_of(ELEMENT_HEADER* element, const char* service) {
    if (element == nullptr || element->gauge_header == nullptr) return nullptr;
    // Looks the state up without making one, so an unknown header leaves no empty state behind.
    // The state may be null in the report below, which then falls to the running gauge.
    GaugeState* state = find_gauge_state(element->gauge_header);
    if (state == nullptr || !state->installed) {
        report(state,
               std::string(service) + " on a tree that element_list_install has not installed");
        return nullptr;
    }
    return state;
}

std::uint32_t GAUGE_CALL element_list_query(ELEMENT_HEADER* face) {
    // Logged before the check, so the log also holds the calls that are refused. The other
    // services do the same.
    service_log().record({.service = Service::element_list_query, .subject = face});
    return face != nullptr ? kDone : kRefused;
}

std::uint32_t GAUGE_CALL element_list_install(ELEMENT_HEADER* face, ModuleHandle resources) {
    service_log().record(
        {.service = Service::element_list_install, .subject = face, .second = resources});
    if (face == nullptr || face->gauge_header == nullptr) return kRefused;
    // The state is made here if need be, since install can be the first the host hears of a gauge.
    // The later services only look for one.
    GaugeState& state = gauge_state_for(face->gauge_header);
    return guarded(&state, "element_list_install", [&] {
        install_elements(state, face, resources);
        return kDone;
    });
}

std::uint32_t GAUGE_CALL element_list_initialize(ELEMENT_HEADER* face) {
    service_log().record({.service = Service::element_list_initialize, .subject = face});
    GaugeState* state = installed_gauge_of(face, "element_list_initialize");
    if (state == nullptr) return kRefused;
    return guarded(state, "element_list_initialize", [&] {
        initialize_elements(*state);
        return kDone;
    });
}

std::uint32_t GAUGE_CALL element_list_update(ELEMENT_HEADER* face) {
    service_log().record({.service = Service::element_list_update, .subject = face});
    GaugeState* state = installed_gauge_of(face, "element_list_update");
    if (state == nullptr) return kRefused;
    return guarded(state, "element_list_update", [&] {
        update_elements(*state, variables());
        return kDone;
    });
}

std::uint32_t GAUGE_CALL element_list_generate(ELEMENT_HEADER* face, std::uint32_t phase) {
    service_log().record(
        {.service = Service::element_list_generate, .subject = face, .phase = phase});
    // Generating has no work on the host's side: the answer says only whether the tree is
    // installed.
    return installed_gauge_of(face, "element_list_generate") != nullptr ? kDone : kRefused;
}

std::uint32_t GAUGE_CALL element_list_plot(ELEMENT_HEADER* face) {
    service_log().record({.service = Service::element_list_plot, .subject = face});
    GaugeState* state = installed_gauge_of(face, "element_list_plot");
    if (state == nullptr) return kRefused;
    return guarded(state, "element_list_plot", [&] {
        // A target is set only while Gauge::draw runs. A plot at another time succeeds without
        // drawing, and plots stays as it was.
        if (state->draw_target != nullptr) {
            draw_elements(state->elements, state->states, *state->draw_target);
            // Raised only after the drawing returned. If drawing throws, the count stays and
            // FrameDrawer treats the gauge as one that drew nothing.
            ++state->plots;
        }
        return kDone;
    });
}

std::uint32_t GAUGE_CALL element_list_kill(ELEMENT_HEADER* face) {
    service_log().record({.service = Service::element_list_kill, .subject = face});
    GaugeState* state = installed_gauge_of(face, "element_list_kill");
    if (state == nullptr) return kRefused;
    return guarded(state, "element_list_kill", [&] {
        kill_elements(*state);
        return kDone;
    });
}

std::uint32_t GAUGE_CALL mouse_list_install(MOUSERECT* list, GAUGEHDR* gauge,
                                            std::int32_t* face_size) {
    service_log().record({.service = Service::mouse_list_install,
                          .subject = list,
                          .second = gauge,
                          .face_size = face_size});
    if (gauge == nullptr) return kRefused;
    GaugeState& state = gauge_state_for(gauge);
    return guarded(&state, "mouse_list_install", [&] {
        // Checked before the list is stored, so later lookups walk only a list whose end was
        // found. A refused list leaves the mouse state as it was.
        if (!mouse_list_length(list)) {
            state.report("mouse_list_install: the mouse list has no end entry within " +
                         std::to_string(kMaxMouseRects) + " entries; it is not used");
            return kRefused;
        }
        // The face size is read only where the host knows it to be: in the
        // face's image record. Any other pointer is not followed.
        Size size{state.face_record.width, state.face_record.height};
        // Only the address of the record's width is accepted; the entry after it is then read as
        // the height.
        if (face_size == &state.face_record.width) {
            size = Size{face_size[0], face_size[1]};
        } else {
            state.report(
                "mouse_list_install: the face size does not point into the face's image "
                "record; the face bitmap's size is used");
        }
        // Registration starts over with each install, so a list that is installed again answers no
        // mouse question until it is registered again.
        state.mouse = MouseState{.list = list, .face_size = size, .registered = false};
        return kDone;
    });
}

std::uint32_t GAUGE_CALL mouse_list_register(MOUSERECT* list, GAUGEHDR* gauge) {
    service_log().record(
        {.service = Service::mouse_list_register, .subject = list, .second = gauge});
    GaugeState* state = gauge != nullptr ? find_gauge_state(gauge) : nullptr;
    // The null test on the list matters: a gauge with no mouse list holds null, which a null
    // argument would match.
    if (state == nullptr || list == nullptr || state->mouse.list != list) {
        report(state, "mouse_list_register with a list mouse_list_install was not given");
        return kRefused;
    }
    state->mouse.registered = true;
    return kDone;
}

std::uint32_t GAUGE_CALL mouse_list_unregister(MOUSERECT* list, GAUGEHDR* gauge) {
    service_log().record(
        {.service = Service::mouse_list_unregister, .subject = list, .second = gauge});
    GaugeState* state = gauge != nullptr ? find_gauge_state(gauge) : nullptr;
    if (state == nullptr || list == nullptr || state->mouse.list != list) {
        report(state, "mouse_list_unregister with a list that is not installed");
        return kRefused;
    }
    // Drops the list as well as the registration, so it must go through mouse_list_install before
    // it can be registered again.
    state->mouse = MouseState{};
    return kDone;
}

std::uint32_t GAUGE_CALL initialize_var(MODULE_VAR* variable) {
    service_log().record({.service = Service::initialize_var, .subject = variable});
    if (variable == nullptr) return kRefused;
    // No state is given, so a failure is noted for the running gauge.
    return guarded(nullptr, "initialize_var", [&] {
        // Bound before the first refresh: if reading the value throws, the variable stays bound
        // and a later lookup_var can try again.
        bindings().insert(variable);
        refresh_variable(*variable, variables());
        return kDone;
    });
}

std::uint32_t GAUGE_CALL lookup_var(MODULE_VAR* variable) {
    service_log().record({.service = Service::lookup_var, .subject = variable});
    if (variable == nullptr) return kRefused;
    return guarded(nullptr, "lookup_var", [&] {
        // Loose bindings count inside a routine too, so a variable bound outside can be looked up
        // there. The other way round is refused: one bound in a gauge's routine is unknown when no
        // routine is running.
        if (bindings().count(variable) == 0 && loose_bindings().count(variable) == 0) {
            report(nullptr, "lookup_var on the variable of token " +
                                std::to_string(variable->token) +
                                " before initialize_var bound it; its value is left as it is");
            return kRefused;
        }
        refresh_variable(*variable, variables());
        return kDone;
    });
}

// One table for the whole process, shared by the modules. Entries are set by name, so each service
// must stand beside its own field.
PANEL_SERVICES services_table = {
    .element_list_query = element_list_query,
    .element_list_install = element_list_install,
    .element_list_initialize = element_list_initialize,
    .element_list_update = element_list_update,
    .element_list_generate = element_list_generate,
    .element_list_plot = element_list_plot,
    .element_list_kill = element_list_kill,
    .mouse_list_install = mouse_list_install,
    .mouse_list_register = mouse_list_register,
    .mouse_list_unregister = mouse_list_unregister,
    .initialize_var = initialize_var,
    .lookup_var = lookup_var,
};

}  // namespace

PANEL_SERVICES& panel_services() {
    return services_table;
}

}  // namespace host
