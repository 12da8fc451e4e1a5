// The radio magnetic indicator's rows of the shared tables: the single-bar
// pointer's callback adds one full turn to a negative bearing.
#include "tests/support/deliverable_rows.h"

namespace gauge_rows {
namespace {

double bearing1(double v, HostValues, int) {
    if (v < 0.0) return 360.0 + v;
    return v;
}

}  // namespace

const DeliverableRows& rmi() {
    static const DeliverableRows rows = {
        .frame = {.gauge_name = "RMI", .default_size_mm = 57, .mouse_list = true},
        .callbacks = {{.bitmap_id = 3000,
                       .name = "bearing1_cb",
                       .low = -360.0,
                       .high = 360.0,
                       .reading = bearing1}},
    };
    return rows;
}

}  // namespace gauge_rows
