/*
 * Holds the fixed tables that drive the callback benchmark: which callback belongs to an element
 * and what range its argument sweeps, and the host variables to set beforehand. Lookups walk the
 * first table and hand out pointers into it, which stay valid for the whole run. The second table
 * is written into the bare host's token values, which are shared, so it has to be applied before
 * the callbacks that read them run.
 */
#include "bench/callbacks/callback_inputs.h"

#include <iterator>

#include "host/bare/bare_host.h"

namespace bench {
namespace {

constexpr CallbackInput kInputs[] = {
    {"tachometer", 3000, "right_value_cb", -1000.0, 14000.0},
    {"tachometer", 4000, "left_value_cb", -1000.0, 14000.0},
    {"manifold_pressure", 3000, "right_value_cb", -1000.0, 40000.0},
    {"manifold_pressure", 4000, "left_value_cb", -1000.0, 40000.0},
    {"oil_temp", 3000, "right_value_cb", -500.0, 11000.0},
    {"oil_temp", 4000, "left_value_cb", -500.0, 11000.0},
    {"oil_pressure", 3000, "right_value_cb", -500.0, 32000.0},
    {"oil_pressure", 4000, "left_value_cb", -500.0, 32000.0},
    {"cht", 3000, "right_value_cb", 0.0, 400.0},
    {"cht", 4000, "left_value_cb", 0.0, 400.0},
    {"deicer_pressure", 3000, "deicer_pressure_cb", -1000.0, 70000.0},
    {"fuel_gauge", 4000, "tank_selector_cb", 0.0, 1.0},
    {"fuel_gauge", 2000, "fuel_quantity_cb", 0.0, 1.0},
    {"suction", 3000, "suction_pressure_cb", -0.5, 5.0},
    {"rmi", 3000, "bearing1_cb", -360.0, 360.0},
    {"radio_compass", 3000, "bearing_cb", 0.0, 1.0},
    {"cabin_sound", 2000, "sound_switch_cb", 0.0, 1.0},
    {"dual_map_gauge", 400, "map_engine2_cb", 5000.0, 70000.0},
    {"dual_map_gauge", 300, "map_engine1_cb", 5000.0, 70000.0},
    {"dual_rpm_gauge", 400, "rpm_engine2_cb", -500.0, 6000.0},
    {"dual_rpm_gauge", 300, "rpm_engine1_cb", -500.0, 6000.0},
};

// Tokens the callbacks look up, at values that take the usual path.
struct TokenValue {
    // The number a callback uses to look the variable up, and so the key it is stored under in the
    // bare host.
    std::uint32_t token;
    double value;
};
constexpr TokenValue kStandaloneValues[] = {
    // fuel_gauge: each pair's product over 8388600 is about 150 gallons
    {291, 4096.0},
    {292, 307200.0},
    {293, 4096.0},
    {294, 307200.0},
    {297, 4096.0},
    {298, 307200.0},
    {299, 4096.0},
    {300, 307200.0},
    {289, 4096.0},
    {290, 307200.0},
    // radio_compass: the bearing
    {86, 45.0},
    // dual_map_gauge: correction values, and speeds above the gate
    {128, 1000.0},
    {163, 1000.0},
    {136, 3100.0},
    {171, 3100.0},
    // dual_rpm_gauge: the scale variables
    {154, 65536.0},
    {189, 65536.0},
};

}  // namespace

const CallbackInput* callback_input(const std::string& deliverable, std::uint32_t bitmap_id) {
    for (const CallbackInput& input : kInputs) {
        // Both parts are needed, as bitmap numbers repeat between modules: 3000 alone fits the
        // tachometer, the suction gauge and others. The first match wins, so a pair should appear
        // once.
        if (deliverable == input.deliverable && bitmap_id == input.bitmap_id) return &input;
    }
    return nullptr;
}

const CallbackInput* callback_inputs_begin() {
    return std::begin(kInputs);
}

const CallbackInput* callback_inputs_end() {
    // One past the last row, for loops that stop before it; it must not be read.
    return std::end(kInputs);
}

void set_standalone_token_values() {
    for (const TokenValue& entry : kStandaloneValues) {
        // Overwrites the listed tokens only; values set for other tokens stay as they are.
        bare_host::token_values()[entry.token] = entry.value;
    }
}

}  // namespace bench
