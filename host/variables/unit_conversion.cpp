/*
 * Works out how a variable's values in a given unit map to its catalogue values, then applies that
 * mapping in either direction. unit_conversion settles the unit once into a scale, an offset and
 * perhaps a capacity token; to_catalogue and from_catalogue then need no unit lookup for each
 * value. Tank capacities are read from the store at each conversion, so a kept UnitConversion
 * follows a changing capacity. Results are not held to the variable's minimum and maximum.
 */
#include "host/variables/unit_conversion.h"

#include <cmath>
#include <vector>

#include "host/variables/name_matching.h"

namespace host {
namespace {

constexpr double kPercentOfWhole = 100.0;

// The names in table order, for the refusal message. With `and_volume` a tank level lists its
// gallons too: "percent or gal".
std::string unit_names(Quantity quantity, bool and_volume) {
    std::vector<std::string_view> names;
    for (const UnitFacts& facts : units()) {
        if (facts.quantity == quantity || (and_volume && facts.quantity == Quantity::volume)) {
            names.push_back(facts.name);
        }
    }
    return one_of(names);
}

std::string all_unit_names() {
    std::string names;
    for (const UnitFacts& facts : units()) {
        names += (names.empty() ? "" : ", ") + std::string(facts.name);
    }
    return names;
}

}  // namespace

const UnitFacts& display_unit(const VariableInfo& variable) {
    return unit_facts(variable.display.unit);
}

std::optional<UnitConversion> unit_conversion(const VariableInfo& variable, std::string_view unit,
                                              std::string& error) {
    const UnitFacts* given = find_unit(unit);
    if (given == nullptr) {
        error = "unknown unit '" + std::string(unit) + "' (the units are " + all_unit_names() + ")";
        return std::nullopt;
    }
    const DisplayUnit& display = variable.display;
    const UnitFacts& shown = unit_facts(display.unit);
    // A variable that names a capacity is a tank level, and such a variable also accepts volumes.
    const bool level = display.capacity != nullptr;
    const bool by_capacity = level && given->quantity == Quantity::volume;
    if (given->quantity != shown.quantity && !by_capacity) {
        error = std::string(variable.name) + " is " +
                (level ? "a tank level" : quantity_name(shown.quantity)) + ": " +
                unit_names(shown.quantity, level) + ", not " + std::string(unit);
        return std::nullopt;
    }
    // Complete as it stands for the display unit. For gallons the same scale applies, once
    // to_catalogue has made the value percent.
    UnitConversion conversion{.variable = &variable,
                              .unit = given->unit,
                              .scale = display.scale,
                              .offset = display.offset};
    if (by_capacity) {
        const VariableInfo* capacity = find_variable(display.capacity);
        if (capacity == nullptr) {
            error = std::string(variable.name) + ": its capacity " + display.capacity +
                    " is not in the catalogue";
            return std::nullopt;
        }
        // The token is kept, not the value; 0 stands for no capacity, so a catalogue token must
        // not be 0.
        conversion.capacity = capacity->token;
    } else if (given->unit != shown.unit) {
        // Through the first unit of the quantity: given * a + b in the display unit.
        const double a = given->scale / shown.scale;
        const double b = (given->offset - shown.offset) / shown.scale;
        // Puts given * a + b through the variable's own scale and offset. For degF on engine1_cht,
        // a is 5/9 and b about -17.78, so the scale is 2/3 and the offset about -21.33: 356 gives
        // 216.
        conversion.scale = a * display.scale;
        conversion.offset = b * display.scale + display.offset;
    }
    return conversion;
}

std::optional<double> to_catalogue(const UnitConversion& conversion, double value,
                                   const VariableStore& store, std::string& error) {
    // The store is asked only when there is a token; the 0.0 otherwise goes unread.
    const double capacity = conversion.capacity != 0 ? store.value(conversion.capacity) : 0.0;
    return to_catalogue(conversion, value, capacity, error);
}

std::optional<double> to_catalogue(const UnitConversion& conversion, double value, double capacity,
                                   std::string& error) {
    if (conversion.capacity != 0) {
        // Written as a negated comparison so that NaN is refused too; infinity passes the first
        // test and needs the second.
        if (!(capacity > 0.0) || !std::isfinite(capacity)) {
            const VariableInfo* tank = find_variable(conversion.capacity);
            error = std::string(conversion.variable->name) + " cannot be given in " +
                    unit_facts(conversion.unit).name + " while " +
                    (tank != nullptr ? tank->name : "its capacity") +
                    (capacity == 0.0 ? " is 0" : " is not above 0");
            return std::nullopt;
        }
        // 101 gallons in a tank of 202 is 50 percent, which the level's scale of 83886.08 makes
        // 4194304, half of 2^23.
        value = value / capacity * kPercentOfWhole;
    }
    return value * conversion.scale + conversion.offset;
}

// Undoes to_catalogue in reverse order: offset, scale, then percent to gallons. The capacity is a
// factor here and not a divisor, so 0 needs no refusal: the result is 0 gallons.
double from_catalogue(const UnitConversion& conversion, double value, const VariableStore& store) {
    const double given = (value - conversion.offset) / conversion.scale;
    if (conversion.capacity == 0) return given;
    return given / kPercentOfWhole * store.value(conversion.capacity);
}

// Works the conversion out anew on each call; for repeated values, keep a UnitConversion. `error`
// may come from either step.
std::optional<double> to_catalogue_units(const VariableInfo& variable, double value,
                                         std::string_view unit, const VariableStore& store,
                                         std::string& error) {
    const std::optional<UnitConversion> conversion = unit_conversion(variable, unit, error);
    if (!conversion) return std::nullopt;
    return to_catalogue(*conversion, value, store, error);
}

// Once the unit is accepted there is a result, as from_catalogue refuses nothing.
std::optional<double> from_catalogue_units(const VariableInfo& variable, double value,
                                           std::string_view unit, const VariableStore& store,
                                           std::string& error) {
    const std::optional<UnitConversion> conversion = unit_conversion(variable, unit, error);
    if (!conversion) return std::nullopt;
    return from_catalogue(*conversion, value, store);
}

// A tank level comes out in percent here, so no capacity is needed: 6291456 gives 75.
double to_display(const VariableInfo& variable, double catalogue_value) {
    return (catalogue_value - variable.display.offset) / variable.display.scale;
}

double from_display(const VariableInfo& variable, double display_value) {
    return display_value * variable.display.scale + variable.display.offset;
}

}  // namespace host
