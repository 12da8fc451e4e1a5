/*
 * Keeps one state per gauge header in a map, and a pointer to the gauge whose routine is now
 * running. A state is made on first request and stays at the same address until it is forgotten,
 * so a Gauge can hold a plain pointer to its own. RoutineScope sets the running pointer and puts
 * the previous one back, so scopes may nest.
 */
#include "host/gauge/gauge_state.h"

#include <algorithm>
#include <map>
#include <memory>

namespace host {
namespace {

std::map<const GAUGEHDR*, std::unique_ptr<GaugeState>>& registry() {
    static std::map<const GAUGEHDR*, std::unique_ptr<GaugeState>> states;
    return states;
}

GaugeState* running = nullptr;

}  // namespace

ElementState* GaugeState::state_of(const ELEMENT_HEADER* element) {
    const auto found = std::find(elements.begin(), elements.end(), element);
    return found != elements.end() ? &states[found - elements.begin()] : nullptr;
}

void GaugeState::report(const std::string& problem) {
    if (std::find(problems.begin(), problems.end(), problem) == problems.end()) {
        problems.push_back(problem);
    }
}

GaugeState* find_gauge_state(const GAUGEHDR* header) {
    // A service is mostly called from a routine of the gauge it is about.
    if (running != nullptr && running->header == header) return running;
    const auto found = registry().find(header);
    return found != registry().end() ? found->second.get() : nullptr;
}

GaugeState& gauge_state_for(GAUGEHDR* header) {
    std::unique_ptr<GaugeState>& state = registry()[header];
    if (!state) {
        state = std::make_unique<GaugeState>();
        state->header = header;
    }
    return *state;
}

void forget_gauge_state(const GAUGEHDR* header) {
    // The running pointer is let go first, or find_gauge_state would go on to read an erased
    // state.
    if (running != nullptr && running->header == header) running = nullptr;
    registry().erase(header);
}

GaugeState* current_gauge_state() {
    return running;
}

RoutineScope::RoutineScope(GaugeState& state) : previous_(running) {
    running = &state;
}

RoutineScope::~RoutineScope() {
    running = previous_;
}

}  // namespace host
