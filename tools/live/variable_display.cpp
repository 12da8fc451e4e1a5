#include "tools/live/variable_display.h"

#include <cmath>
#include <string_view>

namespace live {
namespace {

// A slider moves by about a thousandth of the variable's range, a power of ten.
constexpr double kStepsInRange = 1000.0;
// A tank's level is shown in percent of a full tank.
constexpr double kPercent = 100.0;

double step_for(const host::VariableInfo& variable, double scale) {
    const double span = std::abs(variable.maximum - variable.minimum) / scale;
    if (!(span > 0.0) || !std::isfinite(span)) return 1.0;
    // A hair above, so that a power of ten whose logarithm comes out just
    // below its whole number is that power.
    constexpr double kRounding = 1e-9;
    return std::pow(10.0, std::floor(std::log10(span / kStepsInRange) + kRounding));
}

}  // namespace

std::optional<VariableDisplay> display_of(const host::VariableInfo& variable) {
    const host::DisplayUnit& display = variable.display;
    if (display.unit == host::Unit::count) return std::nullopt;
    const host::UnitFacts& unit = host::unit_facts(display.unit);
    VariableDisplay shown{.unit = unit.name,
                          .label = unit.label,
                          .scale = display.scale,
                          .offset = display.offset,
                          .step = step_for(variable, display.scale),
                          .capacity_token = {},
                          .full = 0.0};
    if (display.capacity != nullptr) {
        if (const host::VariableInfo* tank = host::find_variable(display.capacity)) {
            shown.capacity_token = tank->token;
            shown.full = kPercent;
        }
    }
    return shown;
}

}  // namespace live
