// The de-icer pressure gauge's rows of the shared tables: no mouse list,
// one needle whose callback scales the pressure.
#include "tests/support/deliverable_rows.h"

namespace gauge_rows {
namespace {

double reading(double v, HostValues, int) {
    if (v > 65540.0) return 20.0;
    if (v < 0.0) return 0.0;
    return v / 3277.0;
}

}  // namespace

const DeliverableRows& deicer_pressure() {
    static const DeliverableRows rows = {
        .frame = {.gauge_name = "DeIcer_Pressure_Gauge",
                  .default_size_mm = 57,
                  .mouse_list = false},
        .callbacks = {{.bitmap_id = 3000,
                       .name = "deicer_pressure_cb",
                       .low = -1000.0,
                       .high = 70000.0,
                       .reading = reading}},
    };
    return rows;
}

}  // namespace gauge_rows
