// The host variables behind the tokens the gauges read: each with a name,
// the unit its value is in and a default, the reading of a twin-engine
// aircraft in cruise (2300 rpm, 28 inHg, 45 degrees heading). The units are
// chosen so that each gauge's arithmetic turns the default into the cruise
// reading on its dial. Each variable also has the range its unit implies
// (the dial's scale, with room beyond its ends) and says whether a panel may
// set it: the host keeps some itself (the count of updates). And each has
// the unit a person reads it in (rpm, inHg, degC, psi, degrees, percent of
// a full tank, US gallons, ...), with the scale and offset from that unit
// to its own: host/variables/display_units.h, and the conversions of
// host/variables/unit_conversion.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/variables/display_units.h"

namespace host {

struct VariableInfo {
    std::uint32_t token;
    const char* name;
    const char* unit;
    double cruise_value;
    const char* meaning;
    double minimum;  // the range the unit implies, both ends included
    double maximum;
    bool writable;  // whether a panel (a control, a scenario) may set it
    DisplayUnit display;
};

std::span<const VariableInfo> variable_catalogue();

// Null when the catalogue has no such token or name. Names compare without
// regard to case ("Engine1_RPM" is engine1_rpm); tokens are exact.
const VariableInfo* find_variable(std::uint32_t token);
const VariableInfo* find_variable(std::string_view name);

// Up to three variables whose names are within two edits of `name`
// (name_matching.h), the closest first, then in the catalogue's order.
std::vector<const VariableInfo*> similar_variables(std::string_view name);
// Those names as an error's ending, " (did you mean engine1_rpm or
// engine2_rpm?)"; empty when there are none:
//     "unknown variable 'sucton' (did you mean suction?)"
std::string did_you_mean(std::string_view name);

}  // namespace host
