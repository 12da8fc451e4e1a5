// The fuel gauge's rows of the shared tables. The quantity shown is the
// selected tank pair's product over the pair's divisor, truncated toward
// zero to a whole number, held within 0 to 330: a quotient with no whole
// number (not a number) shows 0, one beyond every whole number the gauge can
// show is held like any other. The selector's frame is the tank selected.
#include <cmath>

#include "tests/support/deliverable_rows.h"

namespace gauge_rows {
namespace {

constexpr std::uint32_t kLeftMainLevel = 291;
constexpr std::uint32_t kLeftMainCapacity = 292;
constexpr std::uint32_t kLeftAuxLevel = 297;
constexpr std::uint32_t kLeftAuxCapacity = 298;
constexpr std::uint32_t kRightMainLevel = 293;
constexpr std::uint32_t kRightMainCapacity = 294;
constexpr std::uint32_t kRightAuxLevel = 299;
constexpr std::uint32_t kRightAuxCapacity = 300;
constexpr std::uint32_t kCentreLevel = 289;
constexpr std::uint32_t kCentreCapacity = 290;

struct TankPair {
    std::uint32_t level;
    std::uint32_t capacity;
    double divisor;
};
// By selector position.
constexpr TankPair kTankPairs[] = {
    {.level = kLeftMainLevel, .capacity = kLeftMainCapacity, .divisor = 8388600.0},
    {.level = kLeftAuxLevel, .capacity = kLeftAuxCapacity, .divisor = 8388600.0},
    {.level = kRightMainLevel, .capacity = kRightMainCapacity, .divisor = 8388600.0},
    {.level = kRightAuxLevel, .capacity = kRightAuxCapacity, .divisor = 8388600.0},
    {.level = kCentreLevel, .capacity = kCentreCapacity, .divisor = 16777200.0},
    {.level = kCentreLevel, .capacity = kCentreCapacity, .divisor = 16777200.0},
};
constexpr int kPositions = 6;
constexpr double kFullScale = 330.0;

double quantity(double, HostValues host, int position) {
    const TankPair& pair = kTankPairs[position];
    const double q = host[pair.capacity] * host[pair.level] / pair.divisor;
    if (std::isnan(q)) return 0.0;
    if (q >= kFullScale + 1.0) return kFullScale;  // truncates to more than 330
    if (q <= -1.0) return 0.0;                     // truncates to less than 0
    return static_cast<double>(static_cast<long long>(q));
}

std::vector<std::uint32_t> tank_pair_tokens(int position) {
    return {kTankPairs[position].level, kTankPairs[position].capacity};
}

double selector_frame(double, HostValues, int position) {
    return static_cast<double>(position);
}

}  // namespace

const DeliverableRows& fuel_gauge() {
    static const DeliverableRows rows = {
        .frame = {.gauge_name = "Fuel_Gauge",
                  .default_size_mm = 57,
                  .mouse_list = true,
                  .bound_at_initialize = {kLeftMainLevel, kLeftMainCapacity, kRightMainLevel,
                                          kRightMainCapacity, kLeftAuxLevel, kLeftAuxCapacity,
                                          kRightAuxLevel, kRightAuxCapacity, kCentreLevel,
                                          kCentreCapacity}},
        .callbacks =
            {
                {.bitmap_id = 2000,
                 .name = "fuel_quantity_cb",
                 .low = 0.0,
                 .high = 1.0,
                 .driver = StateDriver::selector,
                 .states = kPositions,
                 .tokens = tank_pair_tokens,
                 .reading = quantity},
                {.bitmap_id = 4000,
                 .name = "tank_selector_cb",
                 .low = 0.0,
                 .high = 1.0,
                 .driver = StateDriver::selector,
                 .states = kPositions,
                 .reading = selector_frame},
            },
        // Each pair's product over 8388600 is about 150 gallons.
        .looked_up_values =
            {
                {.token = kLeftMainLevel, .value = 4096.0},
                {.token = kLeftMainCapacity, .value = 307200.0},
                {.token = kRightMainLevel, .value = 4096.0},
                {.token = kRightMainCapacity, .value = 307200.0},
                {.token = kLeftAuxLevel, .value = 4096.0},
                {.token = kLeftAuxCapacity, .value = 307200.0},
                {.token = kRightAuxLevel, .value = 4096.0},
                {.token = kRightAuxCapacity, .value = 307200.0},
                {.token = kCentreLevel, .value = 4096.0},
                {.token = kCentreCapacity, .value = 307200.0},
            },
        .sound_clicks =
            {
                {.name = "click label 3", .area = 2},
                {.name = "click label 6", .area = 5},
                {.name = "click label 2, buffers lost", .area = 1, .buffers_lost = true},
            },
    };
    return rows;
}

}  // namespace gauge_rows
