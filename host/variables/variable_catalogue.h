// The host variables behind the tokens the gauges read: each with a name,
// the unit its value is in and a default, the reading of a twin-engine
// aircraft in cruise (2300 rpm, 28 inHg, 45 degrees heading). The units are
// chosen so that each gauge's arithmetic turns the default into the cruise
// reading on its dial. Each variable also has the range its unit implies
// (the dial's scale, with room beyond its ends) and says whether a panel may
// set it: the host keeps some itself (the count of updates).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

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
};

std::span<const VariableInfo> variable_catalogue();

// Null when the catalogue has no such token or name.
const VariableInfo* find_variable(std::uint32_t token);
const VariableInfo* find_variable(std::string_view name);

}  // namespace host
