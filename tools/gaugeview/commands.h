// The commands of gaugeview, each registered on the command line by its
// add_* function, which returns the runner to call once the line is parsed.
// A runner throws host::Error for anything it cannot do.
#pragma once

#include <CLI/CLI.hpp>

#include <cmath>
#include <functional>
#include <string>

namespace gaugeview {

using Runner = std::function<void()>;

Runner add_render_command(CLI::App& app);
Runner add_panel_command(CLI::App& app);
Runner add_info_command(CLI::App& app);
Runner add_list_command(CLI::App& app);
Runner add_sheet_command(CLI::App& app);
Runner add_film_command(CLI::App& app);
Runner add_serve_command(CLI::App& app);

// Where deliverable names are looked up unless --modules says otherwise.
inline constexpr const char* kBuiltModuleFolder = GAUGEVIEW_MODULE_DIR;
// The panel `serve` runs when given none.
inline constexpr const char* kTwinPanelConfig = GAUGEVIEW_TWIN_PANEL;
// FlightGear's protocol and the mapping of its fields that a feed takes
// unless told otherwise.
inline constexpr const char* kFlightGearProtocol =
    GAUGEVIEW_FLIGHTGEAR_DIR "/Protocol/twin_panel.xml";
inline constexpr const char* kFlightGearMapping = GAUGEVIEW_FLIGHTGEAR_DIR "/twin_panel.map";

void warn(const std::string& message);

// Accepts a finite number above zero.
inline CLI::Validator positive_number() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = 0.0;
            if (CLI::detail::lexical_cast(text, value) && std::isfinite(value) && value > 0.0) {
                return {};
            }
            return "'" + text + "' is not a finite number above zero";
        },
        "POSITIVE");
}

}  // namespace gaugeview
