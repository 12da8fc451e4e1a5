#include "tests/reliability/callback_arithmetic.h"

#include <cmath>

namespace reliability {
namespace {

using bare_host::TokenValues;

std::vector<std::uint32_t> no_tokens(int) {
    return {};
}

// Held within [lower, upper], the upper limit tested first, both strictly.
double held(double r, double upper, double lower) {
    if (r > upper) return upper;
    if (r < lower) return lower;
    return r;
}

// The engine gauges: above the upper bound the upper result, below the lower
// bound the lower result, else the value scaled.
double tachometer(double v, const TokenValues&, int) {
    if (v > 12000.0) return 12000.0;
    return v;
}
double manifold_pressure(double v, const TokenValues&, int) {
    if (v > 30000.0) return 30000.0;
    return v;
}
double oil_temp(double v, const TokenValues&, int) {
    if (v > 10290.0) return 105.0;
    if (v < 0.0) return 0.0;
    return v / 98.0;
}
double oil_pressure(double v, const TokenValues&, int) {
    if (v > 29789.0) return 59578.0;
    if (v < 0.0) return 0.0;
    return 2.0 * v;
}
double cht(double v, const TokenValues&, int) {
    if (v > 312.0) return 260.0;
    if (v < 90.0) return 75.0;
    return v / 1.2;
}
double deicer_pressure(double v, const TokenValues&, int) {
    if (v > 65540.0) return 20.0;
    if (v < 0.0) return 0.0;
    return v / 3277.0;
}
double suction(double v, const TokenValues&, int) {
    if (v > 4.2) return 4.2;
    if (v < 0.0) return 0.0;
    return v;
}

// The single-bar pointer: one full turn added to a negative bearing.
double rmi_bearing1(double v, const TokenValues&, int) {
    if (v < 0.0) return 360.0 + v;
    return v;
}

// The radio compass shows token 86 as it comes.
double radio_compass(double, const TokenValues& t, int) {
    return t[86];
}

// The dual manifold pressure: v in thousandths, corrected while the engine
// turns at 3000 or more, held within 10 to 60.
double dual_map(double v, double correction, double rpm) {
    const double k = rpm >= 3000.0 ? correction * 0.00025 : 0.0;
    const double r = (v * 0.001) * (1.0 + k);
    return held(r, 60.0, 10.0);
}

// The dual tachometer: s / 4 times v / 16384, held within 0 to 4500.
double dual_rpm(double v, double s) {
    const double r = (s * 0.25) * (v * 0.00006103515625);
    return held(r, 4500.0, 0.0);
}

// The fuel quantity: the pair's product over the divisor, truncated toward
// zero to a whole number, held within 0 to 330. A quotient with no whole
// number (not a number) shows 0; one beyond every whole number the gauge can
// show is held like any other.
struct TankPair {
    std::uint32_t first;
    std::uint32_t second;
    double divisor;
};
constexpr TankPair kTankPairs[] = {
    {291, 292, 8388600.0}, {297, 298, 8388600.0},  {293, 294, 8388600.0},
    {299, 300, 8388600.0}, {289, 290, 16777200.0}, {289, 290, 16777200.0},
};
constexpr double kFullScale = 330.0;

double fuel_quantity(double, const TokenValues& t, int position) {
    const TankPair& pair = kTankPairs[position];
    const double q = t[pair.second] * t[pair.first] / pair.divisor;
    if (std::isnan(q)) return 0.0;
    if (q >= kFullScale + 1.0) return kFullScale;  // truncates to more than 330
    if (q <= -1.0) return 0.0;                     // truncates to less than 0
    return static_cast<double>(static_cast<long long>(q));
}

std::vector<std::uint32_t> tank_pair_tokens(int position) {
    return {kTankPairs[position].first, kTankPairs[position].second};
}

}  // namespace

const std::vector<CallbackStatement>& callback_statements() {
    static const std::vector<CallbackStatement> statements = {
        {"tachometer", 3000, "right_value_cb", StateDriver::none, 1, no_tokens, tachometer},
        {"tachometer", 4000, "left_value_cb", StateDriver::none, 1, no_tokens, tachometer},
        {"manifold_pressure", 3000, "right_value_cb", StateDriver::none, 1, no_tokens,
         manifold_pressure},
        {"manifold_pressure", 4000, "left_value_cb", StateDriver::none, 1, no_tokens,
         manifold_pressure},
        {"oil_temp", 3000, "right_value_cb", StateDriver::none, 1, no_tokens, oil_temp},
        {"oil_temp", 4000, "left_value_cb", StateDriver::none, 1, no_tokens, oil_temp},
        {"oil_pressure", 3000, "right_value_cb", StateDriver::none, 1, no_tokens, oil_pressure},
        {"oil_pressure", 4000, "left_value_cb", StateDriver::none, 1, no_tokens, oil_pressure},
        {"cht", 3000, "right_value_cb", StateDriver::none, 1, no_tokens, cht},
        {"cht", 4000, "left_value_cb", StateDriver::none, 1, no_tokens, cht},
        {"deicer_pressure", 3000, "deicer_pressure_cb", StateDriver::none, 1, no_tokens,
         deicer_pressure},
        {"suction", 3000, "suction_pressure_cb", StateDriver::none, 1, no_tokens, suction},
        {"rmi", 3000, "bearing1_cb", StateDriver::none, 1, no_tokens, rmi_bearing1},
        {"radio_compass", 3000, "bearing_cb", StateDriver::none, 1,
         [](int) { return std::vector<std::uint32_t>{86}; }, radio_compass},
        {"dual_map_gauge", 300, "map_engine1_cb", StateDriver::none, 1,
         [](int) {
             return std::vector<std::uint32_t>{128, 136};
         },
         [](double v, const TokenValues& t, int) { return dual_map(v, t[128], t[136]); }},
        {"dual_map_gauge", 400, "map_engine2_cb", StateDriver::none, 1,
         [](int) {
             return std::vector<std::uint32_t>{163, 171};
         },
         [](double v, const TokenValues& t, int) { return dual_map(v, t[163], t[171]); }},
        {"dual_rpm_gauge", 300, "rpm_engine1_cb", StateDriver::none, 1,
         [](int) { return std::vector<std::uint32_t>{154}; },
         [](double v, const TokenValues& t, int) { return dual_rpm(v, t[154]); }},
        {"dual_rpm_gauge", 400, "rpm_engine2_cb", StateDriver::none, 1,
         [](int) { return std::vector<std::uint32_t>{189}; },
         [](double v, const TokenValues& t, int) { return dual_rpm(v, t[189]); }},
        {"fuel_gauge", 2000, "fuel_quantity_cb", StateDriver::selector, 6, tank_pair_tokens,
         fuel_quantity},
        {"fuel_gauge", 4000, "tank_selector_cb", StateDriver::selector, 6, no_tokens,
         [](double, const TokenValues&, int position) { return static_cast<double>(position); }},
        {"cabin_sound", 2000, "sound_switch_cb", StateDriver::toggle, 2, no_tokens,
         [](double, const TokenValues&, int on) { return static_cast<double>(on); }},
    };
    return statements;
}

}  // namespace reliability
