// The suction gauge's rows of the shared tables: one needle, its reading
// held within 0 and 4.2.
#include "tests/support/deliverable_rows.h"

namespace gauge_rows {
namespace {

double reading(double v, HostValues, int) {
    if (v > 4.2) return 4.2;
    if (v < 0.0) return 0.0;
    return v;
}

}  // namespace

const DeliverableRows& suction() {
    static const DeliverableRows rows = {
        .frame = {.gauge_name = "Suction_Pressure_Gauge",
                  .default_size_mm = 57,
                  .mouse_list = true},
        .callbacks = {{.bitmap_id = 3000,
                       .name = "suction_pressure_cb",
                       .low = -0.5,
                       .high = 5.0,
                       .reading = reading}},
    };
    return rows;
}

}  // namespace gauge_rows
