// The propeller check placard's rows of the shared tables: a fixed face, without a callback or
// a mouse list.
#include "tests/support/deliverable_rows.h"

namespace gauge_rows {

const DeliverableRows& prop_check() {
    static const DeliverableRows rows = {
        .frame = {.gauge_name = "Prop_Check_Gauge", .default_size_mm = 57, .mouse_list = false},
    };
    return rows;
}

}  // namespace gauge_rows
