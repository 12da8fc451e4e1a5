// A variable's values in the units people and feeds give them, to and from
// the catalogue's own, all by the one table of host/variables/display_units.h:
//
//     catalogue value = value * scale + offset
//
// computed in double. A value in the variable's display unit converts by
// the variable's own scale and offset; one in another unit of the same
// quantity first becomes one in the display unit (degF to degC: (F - 32)
// * 5 / 9; rad to degrees; psi to inHg). A tank's level given in US
// gallons is first made percent of its tank's capacity, read from the
// variable store at the time of converting; with a capacity of 0 there
// is no such level, and the conversion is refused.
//
//     std::string error;
//     const auto cht = host::unit_conversion(*host::find_variable("engine1_cht"), "degF", error);
//     const auto value = host::to_catalogue(*cht, 356.0, host::variables(), error);  // 216: 180
//     degC x 1.2
//
// Refusals, in `error`:
//     unknown unit 'furlong' (the units are rpm, inHg, psi, degC, ...)
//     engine1_rpm is a speed: rpm, not psi
//     left_main_tank_level is a tank level: percent or gal, not degC
//     left_main_tank_level cannot be given in gal while left_main_tank_capacity is 0
// Portable C++, for both builds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/variables/display_units.h"
#include "host/variables/variable_catalogue.h"
#include "host/variables/variable_store.h"

namespace host {

// How values of one variable in one unit become catalogue values, worked
// out once (a feed's mapping holds one per variable it feeds).
struct UnitConversion {
    const VariableInfo* variable;
    Unit unit;
    double scale;                // catalogue value = value * scale + offset, where for a
    double offset;               // level in gallons the value is first percent of the capacity
    std::uint32_t capacity = 0;  // that capacity's token, or 0
};

// The conversion from values in `unit` (any spelling find_unit knows) to
// the variable's catalogue values; none, with the reason in `error`, for
// a unit of another quantity or an unknown one.
std::optional<UnitConversion> unit_conversion(const VariableInfo& variable, std::string_view unit,
                                              std::string& error);

// A value in the conversion's unit as a catalogue value; none, with the
// reason in `error`, for a level in gallons whose capacity is not above 0.
std::optional<double> to_catalogue(const UnitConversion& conversion, double value,
                                   const VariableStore& store, std::string& error);
// The same with the capacity's value given (read only for a level in gallons).
std::optional<double> to_catalogue(const UnitConversion& conversion, double value, double capacity,
                                   std::string& error);
// A catalogue value in the conversion's unit (a level in gallons of a tank
// of no capacity holds 0).
double from_catalogue(const UnitConversion& conversion, double value, const VariableStore& store);

// The two above in one step, for a single value.
std::optional<double> to_catalogue_units(const VariableInfo& variable, double value,
                                         std::string_view unit, const VariableStore& store,
                                         std::string& error);
std::optional<double> from_catalogue_units(const VariableInfo& variable, double value,
                                           std::string_view unit, const VariableStore& store,
                                           std::string& error);

// In the variable's own display unit, which never needs the store.
double to_display(const VariableInfo& variable, double catalogue_value);
double from_display(const VariableInfo& variable, double display_value);
const UnitFacts& display_unit(const VariableInfo& variable);

}  // namespace host
