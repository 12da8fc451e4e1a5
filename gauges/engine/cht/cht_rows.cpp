// The cylinder-head temperature gauge's rows of the shared tables: one reading for both engines'
// needles, the right engine's callback at element 3000, the left's at 4000.
#include "tests/support/deliverable_rows.h"

namespace gauge_rows {
namespace {

// Above the upper bound the upper result, below the lower bound the lower
// result, else the value scaled.
double reading(double v, HostValues, int) {
    if (v > 312.0) return 260.0;
    if (v < 90.0) return 75.0;
    return v / 1.2;
}

}  // namespace

const DeliverableRows& cht() {
    static const DeliverableRows rows = {
        .frame = {.gauge_name = "CHT_Gauge", .default_size_mm = 57, .mouse_list = true},
        .callbacks =
            {
                {.bitmap_id = 3000,
                 .name = "right_value_cb",
                 .low = 0.0,
                 .high = 400.0,
                 .reading = reading},
                {.bitmap_id = 4000,
                 .name = "left_value_cb",
                 .low = 0.0,
                 .high = 400.0,
                 .reading = reading},
            },
    };
    return rows;
}

}  // namespace gauge_rows
