// The dual manifold pressure gauge's rows of the shared tables: v in
// thousandths, corrected while the engine turns at 3000 or more, held
// within 10 to 60; each engine's callback looks up its correction and speed.
#include "tests/support/deliverable_rows.h"

namespace gauge_rows {
namespace {

// Engine 2's tokens lie 35 above engine 1's, 128 to 163 and 136 to 171. They are plain numbers
// here, while the gauge derives its own through second_engine_token, so a changed token must be
// changed in both places.
constexpr std::uint32_t kEngine1Correction = 128;
constexpr std::uint32_t kEngine1Speed = 136;
constexpr std::uint32_t kEngine2Correction = 163;
constexpr std::uint32_t kEngine2Speed = 171;

// With v 30000, correction 1000 and rpm 3100, k is 0.25 and the result 30 x 1.25 = 37.5. Keep the
// grouping of the factors: another order can round to different last bits.
double corrected(double v, double correction, double rpm) {
    const double k = rpm >= 3000.0 ? correction * 0.00025 : 0.0;
    const double r = (v * 0.001) * (1.0 + k);
    // A NaN fails both comparisons and is returned as it is.
    if (r > 60.0) return 60.0;
    if (r < 10.0) return 10.0;
    return r;
}

// Same order as the callback's lookups: correction first, then speed.
std::vector<std::uint32_t> engine1_tokens(int) {
    return {kEngine1Correction, kEngine1Speed};
}
std::vector<std::uint32_t> engine2_tokens(int) {
    return {kEngine2Correction, kEngine2Speed};
}
double engine1(double v, HostValues host, int) {
    return corrected(v, host[kEngine1Correction], host[kEngine1Speed]);
}
double engine2(double v, HostValues host, int) {
    return corrected(v, host[kEngine2Correction], host[kEngine2Speed]);
}

}  // namespace

const DeliverableRows& dual_map_gauge() {
    // Built on the first call and kept, so the returned reference stays valid. At the factor 1.25
    // set below, low gives 6.25, held to 10, and high gives 87.5, held to 60.
    static const DeliverableRows rows = {
        .frame = {.gauge_name = "Z71 RPM Gauge",
                  .default_size_mm = 181,
                  .mouse_list = true,
                  .bound_at_install = {kEngine1Correction, kEngine1Speed, kEngine2Correction,
                                       kEngine2Speed}},
        .callbacks =
            {
                {.bitmap_id = 300,
                 .name = "map_engine1_cb",
                 .low = 5000.0,
                 .high = 70000.0,
                 .tokens = engine1_tokens,
                 .reading = engine1},
                {.bitmap_id = 400,
                 .name = "map_engine2_cb",
                 .low = 5000.0,
                 .high = 70000.0,
                 .tokens = engine2_tokens,
                 .reading = engine2},
            },
        // Corrections, and speeds above the gate.
        .looked_up_values =
            {
                {.token = kEngine1Correction, .value = 1000.0},
                {.token = kEngine2Correction, .value = 1000.0},
                {.token = kEngine1Speed, .value = 3100.0},
                {.token = kEngine2Speed, .value = 3100.0},
            },
    };
    return rows;
}

}  // namespace gauge_rows
