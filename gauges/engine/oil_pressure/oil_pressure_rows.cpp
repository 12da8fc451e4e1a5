// The oil pressure gauge's rows of the shared tables: one reading for both engines'
// needles, the right engine's callback at element 3000, the left's at 4000.
#include "tests/support/deliverable_rows.h"

namespace gauge_rows {
namespace {

// Above the upper bound the upper result, below the lower bound the lower
// result, else the value scaled.
double reading(double v, HostValues, int) {
    if (v > 29789.0) return 59578.0;
    if (v < 0.0) return 0.0;
    return 2.0 * v;
}

}  // namespace

const DeliverableRows& oil_pressure() {
    static const DeliverableRows rows = {
        .frame = {.gauge_name = "Oil_Pressure_Gauge", .default_size_mm = 57, .mouse_list = true},
        .callbacks =
            {
                {.bitmap_id = 3000,
                 .name = "right_value_cb",
                 .low = -500.0,
                 .high = 32000.0,
                 .reading = reading},
                {.bitmap_id = 4000,
                 .name = "left_value_cb",
                 .low = -500.0,
                 .high = 32000.0,
                 .reading = reading},
            },
    };
    return rows;
}

}  // namespace gauge_rows
