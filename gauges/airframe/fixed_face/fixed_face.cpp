// The binding every fixed face shares: the gauge header and a module
// description that adds nothing to the frame's routines.
#include "gauges/airframe/fixed_face/fixed_face.h"

constinit GAUGEHDR gauge_header =
    frame::make_gauge_header(fixed_face::gauge_name, &fixed_face::head_element);

constinit const frame::GaugeModule gauge_module = {.head_element = &fixed_face::head_element};
