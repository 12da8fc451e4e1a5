// The dual tachometer's rows of the shared tables: s / 4 times v / 16384,
// held within 0 to 4500, s each engine's scale variable.
#include "tests/support/deliverable_rows.h"

namespace gauge_rows {
namespace {

// The second token is the first plus 35. The gauge derives it through second_engine_token, so
// these numbers must follow any change of token there.
constexpr std::uint32_t kEngine1Scale = 154;
constexpr std::uint32_t kEngine2Scale = 189;

// With s 65536 and v 3000 this is 16384 x 0.18310546875 = 3000, so a scale of 65536 leaves v
// unchanged; s 32768 halves it.
double scaled(double v, double s) {
    const double r = (s * 0.25) * (v * 0.00006103515625);
    // A NaN product fails both tests and is returned unheld.
    if (r > 4500.0) return 4500.0;
    if (r < 0.0) return 0.0;
    return r;
}

std::vector<std::uint32_t> engine1_tokens(int) {
    return {kEngine1Scale};
}
std::vector<std::uint32_t> engine2_tokens(int) {
    return {kEngine2Scale};
}
double engine1(double v, HostValues host, int) {
    return scaled(v, host[kEngine1Scale]);
}
double engine2(double v, HostValues host, int) {
    return scaled(v, host[kEngine2Scale]);
}

}  // namespace

const DeliverableRows& dual_rpm_gauge() {
    // One static object, built on the first call, so the reference returned stays valid. At the
    // scale 65536 set below the factor is 1: low gives -500, held to 0, and high gives 6000, held
    // to 4500, so the span crosses both limits.
    static const DeliverableRows rows = {
        .frame = {.gauge_name = "Z84 RPM Gauge",
                  .default_size_mm = 181,
                  .mouse_list = true,
                  .bound_at_install = {kEngine1Scale, kEngine2Scale}},
        .callbacks =
            {
                {.bitmap_id = 300,
                 .name = "rpm_engine1_cb",
                 .low = -500.0,
                 .high = 6000.0,
                 .tokens = engine1_tokens,
                 .reading = engine1},
                {.bitmap_id = 400,
                 .name = "rpm_engine2_cb",
                 .low = -500.0,
                 .high = 6000.0,
                 .tokens = engine2_tokens,
                 .reading = engine2},
            },
        .looked_up_values =
            {
                {.token = kEngine1Scale, .value = 65536.0},
                {.token = kEngine2Scale, .value = 65536.0},
            },
    };
    return rows;
}

}  // namespace gauge_rows
