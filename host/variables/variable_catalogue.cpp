/*
 * Holds the constant table of the variables and finds entries in it by token, by name or by
 * likeness to a mistyped name. An entry's cruise value and limits are in the catalogue's own
 * units, and its display part says how these relate to the unit a person reads.
 * unit_conversion.cpp builds on both: it takes scale and offset from the entry and looks up a
 * tank's capacity here, first by name and later by token. Lookups give pointers into the table,
 * which lasts for the whole run, so they can be kept and compared.
 */
#include "host/variables/variable_catalogue.h"

#include <algorithm>
#include <numbers>

#include "host/variables/name_matching.h"

namespace host {
namespace {

// Fuel tank levels count 2^23 for a full tank; capacities are US gallons.
constexpr double kFullTank = 8388608.0;
// Tachometer needles read 12000 at 4500 rpm.
constexpr double kTachometerPerRpm = 12000.0 / 4500.0;
// Shared by the rpm and tachometer entries of both engines, so that their cruise values describe
// one speed: 2300 in engine1_rpm and 2300 * 8 / 3, about 6133.3, in engine1_tachometer.
constexpr double kCruiseRpm = 2300.0;
// Oil pressure counts 65536 for 440 psi.
constexpr double kOilPressurePerPsi = 65536.0 / 440.0;
// The ranges the units imply: the dials' scales with room beyond their ends.
constexpr double kMaxRpm = 4500.0;
// Serves as the upper limit of both corrections and as the base of their percent scale, so the
// limit reads as 100 percent.
constexpr double kFullBoostCorrection = 4000.0;  // 4000 / 4000: the reading doubled
// The value at which rpm is shown unchanged. The entries allow up to twice this, 131072 or 200
// percent, and their cruise value is the same 65536 written out, so a change here has to be made
// there too.
constexpr double kUnitRpmScale = 65536.0;
// The upper limit of each tank capacity. It bounds the capacity entries alone; a level's limit is
// kFullTank, whatever its tank holds.
constexpr double kMaxTankGallons = 1000.0;
// The host counts the updates itself; a 32-bit count of them.
constexpr double kMaxTicks = 4294967295.0;
// Shown in the units a person reads: a level in percent of a full tank,
// a boost correction in percent of the reading (4000 adds all of it
// again), an rpm scale in percent (65536 shows rpm as it is), a heading
// in degrees.
constexpr double kPercent = 100.0;
// 8388608 / 100 is 83886.08, so a level of 75 percent is 6291456. The factor is not a whole
// number, so most whole percents have no whole catalogue value.
constexpr double kLevelPerPercent = kFullTank / kPercent;
// 4000 / 100 is 40: a correction of 25 percent is stored as 1000.
constexpr double kBoostCorrectionPerPercent = kFullBoostCorrection / kPercent;
// 65536 / 100 is 655.36, so 100 percent gives back 65536, the scale that leaves rpm as it is.
constexpr double kRpmScalePerPercent = kUnitRpmScale / kPercent;
// For heading, the one angle kept in radians: its cruise value of pi / 4 reads as 45 degrees. The
// bearings are kept in degrees and have scale 1.
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
// 180 degC is stored as 216, and the limit of 300 degC as 360.
constexpr double kChtPerDegreeC = 1.2;
// 75 degC is stored as 7350. The entries reach below zero, from -50 degC (-4900) to 150 degC
// (14700), unlike the cylinder-head temperatures, which start at 0.
constexpr double kOilTemperaturePerDegreeC = 98.0;
// 28 inHg is stored as 28000. Suction is in inHg as well but is kept unscaled, so this factor does
// not apply to it.
constexpr double kManifoldPressurePerInHg = 1000.0;

// Cruise values and limits are written as a readable figure times the constant that is also the
// display scale, so changing a constant moves them together. The rules to keep: tokens are unique
// and not 0, since UnitConversion uses 0 for no capacity; names differ by more than case, since
// the name lookup ignores it; a display capacity spells the name of another entry exactly enough
// for find_variable, or gallons are refused for that level. No entry sets a display offset, so
// each has the default 0. Designated initializers must stay in the order in which VariableInfo
// declares its fields.
constexpr VariableInfo kCatalogue[] = {
    {.token = 1,
     .name = "ticks",
     .unit = "updates, 18 a second",
     .cruise_value = 0.0,
     .meaning = "placeholder of the needles whose callbacks read other variables",
     .minimum = 0.0,
     .maximum = kMaxTicks,
     .writable = false,
     .display = {.unit = Unit::count, .scale = 1.0}},
    {.token = 39,
     .name = "bearing1",
     .unit = "degrees from the nose, -180 to 180",
     .cruise_value = 30.0,
     .meaning = "relative bearing of the first radio, single-bar pointer",
     .minimum = -180.0,
     .maximum = 180.0,
     .writable = true,
     .display = {.unit = Unit::degrees, .scale = 1.0}},
    {.token = 59,
     .name = "bearing2",
     .unit = "degrees from the nose, 0 to 360",
     .cruise_value = 300.0,
     .meaning = "relative bearing of the second radio, double-bar pointer",
     .minimum = 0.0,
     .maximum = 360.0,
     .writable = true,
     .display = {.unit = Unit::degrees, .scale = 1.0}},
    {.token = 81,
     .name = "heading",
     .unit = "radians",
     .cruise_value = std::numbers::pi / 4.0,
     .meaning = "magnetic heading, turns the compass card",
     .minimum = 0.0,
     .maximum = 2.0 * std::numbers::pi,
     .writable = true,
     .display = {.unit = Unit::degrees, .scale = kRadiansPerDegree}},
    {.token = 86,
     .name = "radio_compass_bearing",
     .unit = "degrees from the nose, 0 to 360",
     .cruise_value = 30.0,
     .meaning = "relative bearing of the radio compass station",
     .minimum = 0.0,
     .maximum = 360.0,
     .writable = true,
     .display = {.unit = Unit::degrees, .scale = 1.0}},
    {.token = 128,
     .name = "engine1_boost_correction",
     .unit = "1/4000 of the reading, from 3000 rpm",
     .cruise_value = 0.0,
     .meaning = "left engine manifold-pressure correction",
     .minimum = 0.0,
     .maximum = kFullBoostCorrection,
     .writable = true,
     .display = {.unit = Unit::percent, .scale = kBoostCorrectionPerPercent}},
    {.token = 135,
     .name = "engine1_tachometer",
     .unit = "rpm x 8/3 (12000 is 4500 rpm)",
     .cruise_value = kCruiseRpm * kTachometerPerRpm,
     .meaning = "left engine speed, tachometer scale",
     .minimum = 0.0,
     .maximum = kMaxRpm * kTachometerPerRpm,
     .writable = true,
     .display = {.unit = Unit::rpm, .scale = kTachometerPerRpm}},
    {.token = 136,
     .name = "engine1_rpm",
     .unit = "rpm",
     .cruise_value = kCruiseRpm,
     .meaning = "left engine speed",
     .minimum = 0.0,
     .maximum = kMaxRpm,
     .writable = true,
     .display = {.unit = Unit::rpm, .scale = 1.0}},
    {.token = 146,
     .name = "engine1_cht",
     .unit = "degrees C x 1.2",
     .cruise_value = 180.0 * kChtPerDegreeC,
     .meaning = "left cylinder-head temperature",
     .minimum = 0.0,
     .maximum = 300.0 * kChtPerDegreeC,
     .writable = true,
     .display = {.unit = Unit::degC, .scale = kChtPerDegreeC}},
    {.token = 147,
     .name = "engine1_oil_temperature",
     .unit = "degrees C x 98",
     .cruise_value = 75.0 * kOilTemperaturePerDegreeC,
     .meaning = "left oil temperature",
     .minimum = -50.0 * kOilTemperaturePerDegreeC,
     .maximum = 150.0 * kOilTemperaturePerDegreeC,
     .writable = true,
     .display = {.unit = Unit::degC, .scale = kOilTemperaturePerDegreeC}},
    {.token = 148,
     .name = "engine1_oil_pressure",
     .unit = "psi x 65536/440",
     .cruise_value = 75.0 * kOilPressurePerPsi,
     .meaning = "left oil pressure",
     .minimum = 0.0,
     .maximum = 200.0 * kOilPressurePerPsi,
     .writable = true,
     .display = {.unit = Unit::psi, .scale = kOilPressurePerPsi}},
    {.token = 152,
     .name = "engine1_manifold_pressure",
     .unit = "inHg x 1000",
     .cruise_value = 28.0 * kManifoldPressurePerInHg,
     .meaning = "left manifold pressure",
     .minimum = 0.0,
     .maximum = 75.0 * kManifoldPressurePerInHg,
     .writable = true,
     .display = {.unit = Unit::inHg, .scale = kManifoldPressurePerInHg}},
    {.token = 154,
     .name = "engine1_rpm_scale",
     .unit = "1/65536 (65536 shows rpm as it is)",
     .cruise_value = 65536.0,
     .meaning = "left engine speed scale of the dual tachometer",
     .minimum = 0.0,
     .maximum = 2.0 * kUnitRpmScale,
     .writable = true,
     .display = {.unit = Unit::percent, .scale = kRpmScalePerPercent}},
    {.token = 163,
     .name = "engine2_boost_correction",
     .unit = "1/4000 of the reading, from 3000 rpm",
     .cruise_value = 0.0,
     .meaning = "right engine manifold-pressure correction",
     .minimum = 0.0,
     .maximum = kFullBoostCorrection,
     .writable = true,
     .display = {.unit = Unit::percent, .scale = kBoostCorrectionPerPercent}},
    {.token = 170,
     .name = "engine2_tachometer",
     .unit = "rpm x 8/3 (12000 is 4500 rpm)",
     .cruise_value = kCruiseRpm * kTachometerPerRpm,
     .meaning = "right engine speed, tachometer scale",
     .minimum = 0.0,
     .maximum = kMaxRpm * kTachometerPerRpm,
     .writable = true,
     .display = {.unit = Unit::rpm, .scale = kTachometerPerRpm}},
    {.token = 171,
     .name = "engine2_rpm",
     .unit = "rpm",
     .cruise_value = kCruiseRpm,
     .meaning = "right engine speed",
     .minimum = 0.0,
     .maximum = kMaxRpm,
     .writable = true,
     .display = {.unit = Unit::rpm, .scale = 1.0}},
    {.token = 181,
     .name = "engine2_cht",
     .unit = "degrees C x 1.2",
     .cruise_value = 185.0 * kChtPerDegreeC,
     .meaning = "right cylinder-head temperature",
     .minimum = 0.0,
     .maximum = 300.0 * kChtPerDegreeC,
     .writable = true,
     .display = {.unit = Unit::degC, .scale = kChtPerDegreeC}},
    {.token = 182,
     .name = "engine2_oil_temperature",
     .unit = "degrees C x 98",
     .cruise_value = 77.0 * kOilTemperaturePerDegreeC,
     .meaning = "right oil temperature",
     .minimum = -50.0 * kOilTemperaturePerDegreeC,
     .maximum = 150.0 * kOilTemperaturePerDegreeC,
     .writable = true,
     .display = {.unit = Unit::degC, .scale = kOilTemperaturePerDegreeC}},
    {.token = 183,
     .name = "engine2_oil_pressure",
     .unit = "psi x 65536/440",
     .cruise_value = 72.0 * kOilPressurePerPsi,
     .meaning = "right oil pressure",
     .minimum = 0.0,
     .maximum = 200.0 * kOilPressurePerPsi,
     .writable = true,
     .display = {.unit = Unit::psi, .scale = kOilPressurePerPsi}},
    {.token = 187,
     .name = "engine2_manifold_pressure",
     .unit = "inHg x 1000",
     .cruise_value = 28.0 * kManifoldPressurePerInHg,
     .meaning = "right manifold pressure",
     .minimum = 0.0,
     .maximum = 75.0 * kManifoldPressurePerInHg,
     .writable = true,
     .display = {.unit = Unit::inHg, .scale = kManifoldPressurePerInHg}},
    {.token = 189,
     .name = "engine2_rpm_scale",
     .unit = "1/65536 (65536 shows rpm as it is)",
     .cruise_value = 65536.0,
     .meaning = "right engine speed scale of the dual tachometer",
     .minimum = 0.0,
     .maximum = 2.0 * kUnitRpmScale,
     .writable = true,
     .display = {.unit = Unit::percent, .scale = kRpmScalePerPercent}},
    {.token = 289,
     .name = "centre_tank_level",
     .unit = "2^23 is full",
     .cruise_value = 0.6 * kFullTank,
     .meaning = "centre tank level",
     .minimum = 0.0,
     .maximum = kFullTank,
     .writable = true,
     .display = {.unit = Unit::percent,
                 .scale = kLevelPerPercent,
                 .capacity = "centre_tank_capacity"}},
    {.token = 290,
     .name = "centre_tank_capacity",
     .unit = "US gallons",
     .cruise_value = 300.0,
     .meaning = "centre tank capacity",
     .minimum = 0.0,
     .maximum = kMaxTankGallons,
     .writable = true,
     .display = {.unit = Unit::us_gallons, .scale = 1.0}},
    {.token = 291,
     .name = "left_main_tank_level",
     .unit = "2^23 is full",
     .cruise_value = 0.75 * kFullTank,
     .meaning = "left main tank level",
     .minimum = 0.0,
     .maximum = kFullTank,
     .writable = true,
     .display = {.unit = Unit::percent,
                 .scale = kLevelPerPercent,
                 .capacity = "left_main_tank_capacity"}},
    {.token = 292,
     .name = "left_main_tank_capacity",
     .unit = "US gallons",
     .cruise_value = 202.0,
     .meaning = "left main tank capacity",
     .minimum = 0.0,
     .maximum = kMaxTankGallons,
     .writable = true,
     .display = {.unit = Unit::us_gallons, .scale = 1.0}},
    {.token = 293,
     .name = "right_main_tank_level",
     .unit = "2^23 is full",
     .cruise_value = 0.75 * kFullTank,
     .meaning = "right main tank level",
     .minimum = 0.0,
     .maximum = kFullTank,
     .writable = true,
     .display = {.unit = Unit::percent,
                 .scale = kLevelPerPercent,
                 .capacity = "right_main_tank_capacity"}},
    {.token = 294,
     .name = "right_main_tank_capacity",
     .unit = "US gallons",
     .cruise_value = 202.0,
     .meaning = "right main tank capacity",
     .minimum = 0.0,
     .maximum = kMaxTankGallons,
     .writable = true,
     .display = {.unit = Unit::us_gallons, .scale = 1.0}},
    {.token = 297,
     .name = "left_aux_tank_level",
     .unit = "2^23 is full",
     .cruise_value = 0.5 * kFullTank,
     .meaning = "left auxiliary tank level",
     .minimum = 0.0,
     .maximum = kFullTank,
     .writable = true,
     .display = {.unit = Unit::percent,
                 .scale = kLevelPerPercent,
                 .capacity = "left_aux_tank_capacity"}},
    {.token = 298,
     .name = "left_aux_tank_capacity",
     .unit = "US gallons",
     .cruise_value = 200.0,
     .meaning = "left auxiliary tank capacity",
     .minimum = 0.0,
     .maximum = kMaxTankGallons,
     .writable = true,
     .display = {.unit = Unit::us_gallons, .scale = 1.0}},
    {.token = 299,
     .name = "right_aux_tank_level",
     .unit = "2^23 is full",
     .cruise_value = 0.5 * kFullTank,
     .meaning = "right auxiliary tank level",
     .minimum = 0.0,
     .maximum = kFullTank,
     .writable = true,
     .display = {.unit = Unit::percent,
                 .scale = kLevelPerPercent,
                 .capacity = "right_aux_tank_capacity"}},
    {.token = 300,
     .name = "right_aux_tank_capacity",
     .unit = "US gallons",
     .cruise_value = 200.0,
     .meaning = "right auxiliary tank capacity",
     .minimum = 0.0,
     .maximum = kMaxTankGallons,
     .writable = true,
     .display = {.unit = Unit::us_gallons, .scale = 1.0}},
    {.token = 353,
     .name = "suction",
     .unit = "inHg",
     .cruise_value = 4.0,
     .meaning = "instrument vacuum",
     .minimum = 0.0,
     .maximum = 10.0,
     .writable = true,
     .display = {.unit = Unit::inHg, .scale = 1.0}},
};

}  // namespace

// A view of the table itself and not a copy, in the order of the entries; that order also settles
// ties between suggestions.
std::span<const VariableInfo> variable_catalogue() {
    return kCatalogue;
}

// A linear search that does not rely on the tokens being in ascending order, so an entry may be
// added anywhere. A token without an entry gives null, and so does 0; callers have to test for it,
// as to_catalogue does before it names the tank.
const VariableInfo* find_variable(std::uint32_t token) {
    for (const VariableInfo& info : kCatalogue) {
        if (info.token == token) return &info;
    }
    return nullptr;
}

// Compares whole names without regard to case: "Heading" finds heading, while "engine1" finds
// nothing, as a prefix is not enough. An empty name matches no entry. For near misses there is
// similar_variables; this lookup does not guess.
const VariableInfo* find_variable(std::string_view name) {
    for (const VariableInfo& info : kCatalogue) {
        if (same_without_case(name, info.name)) return &info;
    }
    return nullptr;
}

// Names within two edits of the one typed, at most three, nearest first. For "engine1_rmp" that is
// engine1_rpm, one swap away, then engine2_rpm, a swap and a substitution away. The result is
// empty when nothing is near enough, and a name that is in the catalogue comes back first, at
// distance 0.
std::vector<const VariableInfo*> similar_variables(std::string_view name) {
    std::vector<std::string_view> names;
    // One name for each entry and in the same order, because nearest_names answers with positions
    // in this list and the next loop uses them as positions in kCatalogue. Leaving an entry out
    // here would make it point at the wrong variables.
    for (const VariableInfo& info : kCatalogue) names.push_back(info.name);
    std::vector<const VariableInfo*> similar;
    for (const std::size_t at : nearest_names(name, names)) similar.push_back(&kCatalogue[at]);
    return similar;
}

// Made to be appended to an error message: the text starts with a space and is empty when there is
// nothing to suggest, so callers need no test. For "bearing3" it is " (did you mean bearing1 or
// bearing2?)", both one edit away and so in catalogue order.
std::string did_you_mean(std::string_view name) {
    std::vector<std::string_view> names;
    // These are views onto names in the constant table, so they stay valid after the temporary
    // list of pointers is gone.
    for (const VariableInfo* info : similar_variables(name)) names.push_back(info->name);
    return suggestion_ending(names);
}

}  // namespace host
