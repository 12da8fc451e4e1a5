// The radio compass's rows of the shared tables: it binds the bearing
// (token 86) at initialize and shows it as it comes.
#include "tests/support/deliverable_rows.h"

namespace gauge_rows {
namespace {

constexpr std::uint32_t kBearing = 86;

std::vector<std::uint32_t> bearing_token(int) {
    return {kBearing};
}

double bearing(double, HostValues host, int) {
    return host[kBearing];
}

}  // namespace

const DeliverableRows& radio_compass() {
    static const DeliverableRows rows = {
        .frame = {.gauge_name = "Radio_Compass_Gauge",
                  .default_size_mm = 57,
                  .mouse_list = true,
                  .bound_at_initialize = {kBearing}},
        .callbacks = {{.bitmap_id = 3000,
                       .name = "bearing_cb",
                       .low = 0.0,
                       .high = 1.0,
                       .tokens = bearing_token,
                       .reading = bearing}},
        .looked_up_values = {{.token = kBearing, .value = 45.0}},
    };
    return rows;
}

}  // namespace gauge_rows
