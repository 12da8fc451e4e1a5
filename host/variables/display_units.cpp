/*
 * Holds the fixed table of units and answers lookups into it by enumerator or by typed spelling.
 * Each row carries a scale and offset to the first unit of its quantity, so two units of one
 * quantity convert through that first one and no pairwise factors are needed. Lookups walk the
 * rows in order and hand out a reference, pointer or span into the table, which is constant and
 * lasts for the whole run, so callers may keep what they get.
 */
#include "host/variables/display_units.h"

#include <numbers>

#include "host/variables/name_matching.h"

namespace host {
namespace {

// One inch of mercury and one pound-force per square inch, in pascals.
constexpr double kPascalsPerInHg = 3386.389;
constexpr double kPascalsPerPsi = 6894.757293168361;
// pi / 2 radians times this is 90 degrees.
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
// Degrees Celsius from Fahrenheit: (F - 32) * 5 / 9.
constexpr double kCelsiusPerFahrenheit = 5.0 / 9.0;
// Goes into the offset of degF: -32 * 5 / 9 is about -17.78, so 32 degF gives 0 degC and 212 gives
// 100.
constexpr double kFahrenheitAtZeroCelsius = 32.0;

// The table's rows hold spans onto these arrays, so they need static lifetime. find_unit searches
// the spellings and not the name field, so a unit's name has to be listed here as well.
constexpr std::string_view kCountSpellings[] = {"count"};
constexpr std::string_view kRpmSpellings[] = {"rpm"};
constexpr std::string_view kInHgSpellings[] = {"inHg"};
constexpr std::string_view kPsiSpellings[] = {"psi"};
constexpr std::string_view kCelsiusSpellings[] = {"degC", "\u00B0C", "C", "celsius"};
constexpr std::string_view kFahrenheitSpellings[] = {"degF", "\u00B0F", "F", "fahrenheit"};
constexpr std::string_view kDegreeSpellings[] = {"deg", "degrees", "degree", "\u00B0"};
constexpr std::string_view kRadianSpellings[] = {"rad", "radians", "radian"};
constexpr std::string_view kPercentSpellings[] = {"percent", "%"};
constexpr std::string_view kGallonSpellings[] = {"gal", "US gal", "gallons", "US gallons",
                                                 "gallon"};

// The first row of a quantity needs scale 1 and offset 0, as its other rows are measured against
// it: 1 psi is about 2.036 inHg. Row order is also the order of the units in error messages.
constexpr UnitFacts kUnits[] = {
    {.unit = Unit::count,
     .name = "count",
     .label = "",
     .quantity = Quantity::count,
     .scale = 1.0,
     .offset = 0.0,
     .spellings = kCountSpellings},
    {.unit = Unit::rpm,
     .name = "rpm",
     .label = "rpm",
     .quantity = Quantity::speed,
     .scale = 1.0,
     .offset = 0.0,
     .spellings = kRpmSpellings},
    {.unit = Unit::inHg,
     .name = "inHg",
     .label = "inHg",
     .quantity = Quantity::pressure,
     .scale = 1.0,
     .offset = 0.0,
     .spellings = kInHgSpellings},
    {.unit = Unit::psi,
     .name = "psi",
     .label = "psi",
     .quantity = Quantity::pressure,
     .scale = kPascalsPerPsi / kPascalsPerInHg,
     .offset = 0.0,
     .spellings = kPsiSpellings},
    {.unit = Unit::degC,
     .name = "degC",
     .label = "\u00B0C",
     .quantity = Quantity::temperature,
     .scale = 1.0,
     .offset = 0.0,
     .spellings = kCelsiusSpellings},
    {.unit = Unit::degF,
     .name = "degF",
     .label = "\u00B0F",
     .quantity = Quantity::temperature,
     .scale = kCelsiusPerFahrenheit,
     .offset = -kFahrenheitAtZeroCelsius * kCelsiusPerFahrenheit,
     .spellings = kFahrenheitSpellings},
    {.unit = Unit::degrees,
     .name = "deg",
     .label = "\u00B0",
     .quantity = Quantity::angle,
     .scale = 1.0,
     .offset = 0.0,
     .spellings = kDegreeSpellings},
    {.unit = Unit::radians,
     .name = "rad",
     .label = "rad",
     .quantity = Quantity::angle,
     .scale = kDegreesPerRadian,
     .offset = 0.0,
     .spellings = kRadianSpellings},
    {.unit = Unit::percent,
     .name = "percent",
     .label = "%",
     .quantity = Quantity::proportion,
     .scale = 1.0,
     .offset = 0.0,
     .spellings = kPercentSpellings},
    {.unit = Unit::us_gallons,
     .name = "gal",
     .label = "US gal",
     .quantity = Quantity::volume,
     .scale = 1.0,
     .offset = 0.0,
     .spellings = kGallonSpellings},
};

}  // namespace

std::span<const UnitFacts> units() {
    return kUnits;
}

// Searches by enumerator instead of indexing, so the rows need not follow the order of Unit.
const UnitFacts& unit_facts(Unit unit) {
    for (const UnitFacts& facts : kUnits) {
        if (facts.unit == unit) return facts;
    }
    // A reference has to refer to some row, so a value without one gets the count row.
    return kUnits[0];
}

const UnitFacts* find_unit(std::string_view spelling) {
    for (const UnitFacts& facts : kUnits) {
        for (const std::string_view known : facts.spellings) {
            // The whole spelling must match, so "deg" does not catch "degC"; surrounding spaces
            // are not trimmed.
            if (same_without_case(spelling, known)) return &facts;
        }
    }
    return nullptr;
}

// The article is part of the text because unit_conversion puts it straight after "is".
const char* quantity_name(Quantity quantity) {
    switch (quantity) {
        case Quantity::count:
            return "a count";
        case Quantity::speed:
            return "a speed";
        case Quantity::pressure:
            return "a pressure";
        case Quantity::temperature:
            return "a temperature";
        case Quantity::angle:
            return "an angle";
        case Quantity::proportion:
            return "a proportion";
        case Quantity::volume:
            return "a volume";
    }
    // Reached for a value outside the enumerators. The switch has no default, so a compiler can
    // warn when a new quantity lacks its case.
    return "a quantity";
}

}  // namespace host
