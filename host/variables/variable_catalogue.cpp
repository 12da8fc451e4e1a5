#include "host/variables/variable_catalogue.h"

#include <numbers>

namespace host {
namespace {

// Fuel tank levels count 2^23 for a full tank; capacities are US gallons.
constexpr double kFullTank = 8388608.0;
// Tachometer needles read 12000 at 4500 rpm.
constexpr double kTachometerPerRpm = 12000.0 / 4500.0;
constexpr double kCruiseRpm = 2300.0;
// Oil pressure counts 65536 for 440 psi.
constexpr double kOilPressurePerPsi = 65536.0 / 440.0;

constexpr VariableInfo kCatalogue[] = {
    {1, "ticks", "updates, 18 a second", 0.0,
     "placeholder of the needles whose callbacks read other variables"},
    {39, "bearing1", "degrees from the nose, -180 to 180", 30.0,
     "relative bearing of the first radio, single-bar pointer"},
    {59, "bearing2", "degrees from the nose, 0 to 360", 300.0,
     "relative bearing of the second radio, double-bar pointer"},
    {81, "heading", "radians", std::numbers::pi / 4.0, "magnetic heading, turns the compass card"},
    {86, "radio_compass_bearing", "degrees from the nose, 0 to 360", 30.0,
     "relative bearing of the radio compass station"},
    {128, "engine1_boost_correction", "1/4000 of the reading, from 3000 rpm", 0.0,
     "left engine manifold-pressure correction"},
    {135, "engine1_tachometer", "rpm x 8/3 (12000 is 4500 rpm)", kCruiseRpm* kTachometerPerRpm,
     "left engine speed, tachometer scale"},
    {136, "engine1_rpm", "rpm", kCruiseRpm, "left engine speed"},
    {146, "engine1_cht", "degrees C x 1.2", 180.0 * 1.2, "left cylinder-head temperature"},
    {147, "engine1_oil_temperature", "degrees C x 98", 75.0 * 98.0, "left oil temperature"},
    {148, "engine1_oil_pressure", "psi x 65536/440", 75.0 * kOilPressurePerPsi,
     "left oil pressure"},
    {152, "engine1_manifold_pressure", "inHg x 1000", 28000.0, "left manifold pressure"},
    {154, "engine1_rpm_scale", "1/65536 (65536 shows rpm as it is)", 65536.0,
     "left engine speed scale of the dual tachometer"},
    {163, "engine2_boost_correction", "1/4000 of the reading, from 3000 rpm", 0.0,
     "right engine manifold-pressure correction"},
    {170, "engine2_tachometer", "rpm x 8/3 (12000 is 4500 rpm)", kCruiseRpm* kTachometerPerRpm,
     "right engine speed, tachometer scale"},
    {171, "engine2_rpm", "rpm", kCruiseRpm, "right engine speed"},
    {181, "engine2_cht", "degrees C x 1.2", 185.0 * 1.2, "right cylinder-head temperature"},
    {182, "engine2_oil_temperature", "degrees C x 98", 77.0 * 98.0, "right oil temperature"},
    {183, "engine2_oil_pressure", "psi x 65536/440", 72.0 * kOilPressurePerPsi,
     "right oil pressure"},
    {187, "engine2_manifold_pressure", "inHg x 1000", 28000.0, "right manifold pressure"},
    {189, "engine2_rpm_scale", "1/65536 (65536 shows rpm as it is)", 65536.0,
     "right engine speed scale of the dual tachometer"},
    {289, "centre_tank_level", "2^23 is full", 0.6 * kFullTank, "centre tank level"},
    {290, "centre_tank_capacity", "US gallons", 300.0, "centre tank capacity"},
    {291, "left_main_tank_level", "2^23 is full", 0.75 * kFullTank, "left main tank level"},
    {292, "left_main_tank_capacity", "US gallons", 202.0, "left main tank capacity"},
    {293, "right_main_tank_level", "2^23 is full", 0.75 * kFullTank, "right main tank level"},
    {294, "right_main_tank_capacity", "US gallons", 202.0, "right main tank capacity"},
    {297, "left_aux_tank_level", "2^23 is full", 0.5 * kFullTank, "left auxiliary tank level"},
    {298, "left_aux_tank_capacity", "US gallons", 200.0, "left auxiliary tank capacity"},
    {299, "right_aux_tank_level", "2^23 is full", 0.5 * kFullTank, "right auxiliary tank level"},
    {300, "right_aux_tank_capacity", "US gallons", 200.0, "right auxiliary tank capacity"},
    {353, "suction", "inHg", 4.0, "instrument vacuum"},
};

}  // namespace

std::span<const VariableInfo> variable_catalogue() {
    return kCatalogue;
}

const VariableInfo* find_variable(std::uint32_t token) {
    for (const VariableInfo& info : kCatalogue) {
        if (info.token == token) return &info;
    }
    return nullptr;
}

const VariableInfo* find_variable(std::string_view name) {
    for (const VariableInfo& info : kCatalogue) {
        if (name == info.name) return &info;
    }
    return nullptr;
}

}  // namespace host
