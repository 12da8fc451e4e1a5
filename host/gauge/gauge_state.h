// What the host keeps for each gauge, found from the records the modules
// hand it: an element leads to its gauge through its gauge-header field, a
// mouse list comes with its GAUGEHDR. Nothing of this lives in the module's
// records except the fields the interface gives the host (the face's image
// field, MODULE_VAR values).
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "frame/abi.h"
#include "host/drawing/element_state.h"
#include "host/drawing/placement.h"

namespace host {

struct MouseState {
    MOUSERECT* list = nullptr;
    Size face_size;  // as mouse_list_install read it
    bool registered = false;
};

struct GaugeState {
    GAUGEHDR* header = nullptr;
    const void* owner = nullptr;  // the Gauge driving it, if any
    bool installed = false;
    ModuleHandle resources = nullptr;
    ELEMENT_HEADER* face = nullptr;
    std::vector<ELEMENT_HEADER*> elements;  // in drawing order
    std::uint64_t installs = 0;             // trees installed so far: this one's number
    std::vector<ElementState> states;       // states[i] is what the host keeps for elements[i]
    FACE_IMAGE_RECORD face_record{};
    MouseState mouse;
    std::set<const MODULE_VAR*> bound_variables;
    std::vector<std::string> problems;
    const DrawTarget* draw_target = nullptr;
    // How many times element_list_plot has drawn the tree: a frame checks
    // that the draw routine drew.
    std::uint64_t plots = 0;

    // Null when the element is not in the installed tree.
    ElementState* state_of(const ELEMENT_HEADER* element);
    // Notes a problem once, however often it happens.
    void report(const std::string& problem);
};

// Null when the host keeps nothing for that gauge.
GaugeState* find_gauge_state(const GAUGEHDR* header);
// The state of the gauge, made when first needed.
GaugeState& gauge_state_for(GAUGEHDR* header);
void forget_gauge_state(const GAUGEHDR* header);

// The gauge one of whose routines is running, or null.
GaugeState* current_gauge_state();

// Marks a gauge as the one running for as long as the scope lives.
class RoutineScope {
  public:
    explicit RoutineScope(GaugeState& state);
    ~RoutineScope();
    RoutineScope(const RoutineScope&) = delete;
    RoutineScope& operator=(const RoutineScope&) = delete;

  private:
    GaugeState* previous_;
};

}  // namespace host
