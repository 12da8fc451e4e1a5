// The manifold pressure gauge's rows of the shared tables: one reading for both engines'
// needles, the right engine's callback at element 3000, the left's at 4000.
#include "tests/support/deliverable_rows.h"

namespace gauge_rows {
namespace {

// Held at 30000 above; no lower limit.
double reading(double v, HostValues, int) {
    if (v > 30000.0) return 30000.0;
    return v;
}

}  // namespace

const DeliverableRows& manifold_pressure() {
    static const DeliverableRows rows = {
        .frame = {.gauge_name = "Manifold_Pressure_Gauge",
                  .default_size_mm = 57,
                  .mouse_list = true},
        .callbacks =
            {
                {.bitmap_id = 3000,
                 .name = "right_value_cb",
                 .low = -1000.0,
                 .high = 40000.0,
                 .reading = reading},
                {.bitmap_id = 4000,
                 .name = "left_value_cb",
                 .low = -1000.0,
                 .high = 40000.0,
                 .reading = reading},
            },
    };
    return rows;
}

}  // namespace gauge_rows
