#include "tools/live/variable_display.h"

#include <cmath>
#include <numbers>
#include <string_view>

namespace live {
namespace {

// A slider moves by about a thousandth of the variable's range, a power of ten.
constexpr double kStepsInRange = 1000.0;

struct UnitRow {
    std::string_view suffix;  // of the catalogue name: "_tachometer", "suction"
    const char* unit;
    const char* label;
    double scale;
};

// The catalogue's units as a person reads them (catalogue value = shown *
// scale), by the end of the variable's name.
constexpr double kFullTank = 8388608.0;
constexpr double kPercent = 100.0;
const UnitRow kUnits[] = {
    {"bearing1", "deg", "°", 1.0},
    {"bearing2", "deg", "°", 1.0},
    {"radio_compass_bearing", "deg", "°", 1.0},
    {"heading", "deg", "°", std::numbers::pi / 180.0},
    {"_boost_correction", "percent", "%", 4000.0 / kPercent},
    {"_tachometer", "rpm", "rpm", 12000.0 / 4500.0},
    {"_rpm", "rpm", "rpm", 1.0},
    {"_cht", "degC", "°C", 1.2},
    {"_oil_temperature", "degC", "°C", 98.0},
    {"_oil_pressure", "psi", "psi", 65536.0 / 440.0},
    {"_manifold_pressure", "inHg", "inHg", 1000.0},
    {"_rpm_scale", "percent", "%", 65536.0 / kPercent},
    {"_tank_level", "percent", "%", kFullTank / kPercent},
    {"_tank_capacity", "gal", "US gal", 1.0},
    {"suction", "inHg", "inHg", 1.0},
};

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
    const std::string_view name = variable.name;
    for (const UnitRow& row : kUnits) {
        if (!name.ends_with(row.suffix)) continue;
        VariableDisplay display{.unit = row.unit,
                                .label = row.label,
                                .scale = row.scale,
                                .offset = 0.0,
                                .step = step_for(variable, row.scale),
                                .capacity_token = {},
                                .full = 0.0};
        if (row.suffix == "_tank_level") {
            const std::string capacity =
                std::string(name.substr(0, name.size() - row.suffix.size())) + "_tank_capacity";
            if (const host::VariableInfo* tank = host::find_variable(capacity)) {
                display.capacity_token = tank->token;
                display.full = kPercent;
            }
        }
        return display;
    }
    return std::nullopt;
}

}  // namespace live
