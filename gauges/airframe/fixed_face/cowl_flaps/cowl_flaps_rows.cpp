// The cowl flaps indicator's rows of the shared tables: a fixed face, without a callback or
// a mouse list.
#include "tests/support/deliverable_rows.h"

namespace gauge_rows {

const DeliverableRows& cowl_flaps() {
    static const DeliverableRows rows = {
        .frame = {.gauge_name = "Cowl_Flaps_Gauge", .default_size_mm = 57, .mouse_list = false},
    };
    return rows;
}

}  // namespace gauge_rows
