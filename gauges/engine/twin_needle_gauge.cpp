// The code every twin-engine gauge shares: its two value callbacks and its
// binding to the frame. Built into each member with the member's data.
#include "gauges/engine/twin_needle_gauge.h"

namespace engine {

// Both needles show the member's one reading of their own engine's variable.
double GAUGE_CALL right_value_cb(MODULE_VAR* variable) {
    return frame::clamp_and_scale(reading, variable->value);
}

double GAUGE_CALL left_value_cb(MODULE_VAR* variable) {
    return frame::clamp_and_scale(reading, variable->value);
}

}  // namespace engine

constinit GAUGEHDR gauge_header =
    frame::make_gauge_header(engine::gauge_name, &engine::records.head_element);

constinit const frame::GaugeModule gauge_module = {
    .head_element = &engine::records.head_element,
    .mouse_list = engine::records.mouse_list.data(),
};
