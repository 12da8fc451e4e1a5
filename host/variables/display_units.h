// The units a person reads the variables in, and how the units of one
// quantity relate: the table that every conversion between a unit and a
// variable's catalogue value goes through (host/variables/unit_conversion.h).
//
// Each variable of the catalogue has a DisplayUnit: the unit a person reads
// it in, and the scale and offset from that unit to the catalogue's own,
//
//     catalogue value = value in its display unit * scale + offset
//
// (engine1_tachometer: rpm, scale 8/3; engine1_oil_temperature: degC,
// scale 98; heading: degrees, scale pi/180). A value given in another unit
// of the same quantity first becomes one in the display unit by the units'
// own table below (degF to degC, rad to degrees, psi to inHg). A tank's
// level, read in percent of full, also names the variable holding its
// tank's capacity, so that it can be read and given in US gallons.
//
// For a page or a description: unit_facts(info.display.unit).name is the
// unit's name as a mapping writes it ("rpm", "inHg", "degC", "psi", "deg",
// "percent", "gal", "count") and .label the few characters shown beside a
// number ("rpm", "inHg", "°C", "psi", "°", "%", "US gal"; a count has
// none). Portable C++, for both builds.
#pragma once

#include <span>
#include <string_view>

namespace host {

// What a unit measures: a value converts only between units of one quantity.
enum class Quantity { count, speed, pressure, temperature, angle, proportion, volume };

enum class Unit { count, rpm, inHg, psi, degC, degF, degrees, radians, percent, us_gallons };

struct UnitFacts {
    Unit unit;
    const char* name;   // as a mapping writes it, and its first spelling: "degC"
    const char* label;  // beside a number: "°C"
    Quantity quantity;
    // From this unit to the first unit of its quantity in the table (rpm,
    // inHg, degC, degrees, percent, US gallons, count):
    //     value in that unit = value in this unit * scale + offset
    double scale;
    double offset;
    std::span<const std::string_view> spellings;  // compared without regard to case
};

// Every unit, the first of each quantity before the others of it.
std::span<const UnitFacts> units();
const UnitFacts& unit_facts(Unit unit);
// The unit of that spelling ("rpm"; "inHg"; "degC", "°C", "C"; "degF",
// "°F", "F"; "psi"; "deg", "degrees", "°"; "rad", "radians"; "percent",
// "%"; "gal", "US gal", "gallons"; "count"), any case; null when none is.
const UnitFacts* find_unit(std::string_view spelling);
// The quantity as a sentence names it: "a speed", "an angle", ...
const char* quantity_name(Quantity quantity);

// A variable as a person reads it (above).
struct DisplayUnit {
    Unit unit;
    double scale;  // catalogue value = value * scale + offset
    double offset = 0.0;
    const char* capacity = nullptr;  // a tank level's: the variable of its tank's capacity
};

}  // namespace host
