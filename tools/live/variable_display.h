// How the page shows a variable: in the unit a person reads it in, with the
// scale and offset from that unit to the catalogue's own,
//
//     catalogue value = shown value * scale + offset
//
// the step its slider moves by, and for a tank's level (shown in percent of
// a full tank) the variable holding its tank's capacity in US gallons, so
// that the page shows the gallons beside it. The page converts with these
// numbers alone (/panel.json, "display" of each variable).
//
// The units, scales and capacities are the catalogue's own
// (host/variables/display_units.h); only the slider's step is worked out
// here, from the variable's range.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/variables/variable_catalogue.h"

namespace live {

struct VariableDisplay {
    std::string
        unit;  // as a mapping writes it: "rpm", "inHg", "degC", "psi", "deg", "percent", "gal"
    std::string label;  // beside a number: "rpm", "inHg", "°C", "psi", "°", "%", "US gal"
    double scale = 1.0;
    double offset = 0.0;
    double step = 1.0;  // a slider's step, in the shown unit
    // A tank's level: the token of its tank's capacity (US gallons) and the
    // shown value of a full tank.
    std::optional<std::uint32_t> capacity_token;
    double full = 0.0;
};

// Nothing for a variable with no unit a person reads (the count of updates).
std::optional<VariableDisplay> display_of(const host::VariableInfo& variable);

}  // namespace live
