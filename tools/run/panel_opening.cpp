/*
 * Turns command-line choices into a running panel's parts. A panel comes from a module list or
 * from one window of a configuration, and a scenario comes from the built-in examples or from a
 * file.
 */
#include "tools/run/panel_opening.h"

#include <cstdio>

#include "host/host_error.h"
#include "host/input/input_text.h"
#include "host/panels/panel.h"
#include "host/panels/panel_config.h"
#include "tools/run/example_scenarios.h"

namespace run {

std::unique_ptr<host::Panel> open_panel(const PanelChoice& choice) {
    // Modules win: when any are given, the configuration and window are not looked at.
    if (!choice.modules.empty()) {
        return std::make_unique<host::Panel>(choice.modules, choice.module_folder);
    }
    const host::PanelConfig config = host::read_panel_config(choice.config);
    char section[16];
    // Pads to two digits, so window 0 looks for "Window00".
    std::snprintf(section, sizeof(section), "Window%02d", choice.window);
    for (const host::PanelWindow& window : config.windows) {
        if (window.section == section) {
            return std::make_unique<host::Panel>(window, choice.config, choice.module_folder);
        }
    }
    throw host::Error(choice.config + ": no [" + section + "] section");
}

Scenario load_scenario(const std::string& name_or_path, const PanelFacts& facts) {
    const ExampleScenarios& examples = example_scenarios();
    // An example hides a file of the same name; a path such as "./cruise" still reaches the file.
    if (const auto found = examples.find(name_or_path); found != examples.end()) {
        return parse_scenario(found->second, found->first, facts);
    }
    std::string text;
    try {
        text = host::read_input_text(name_or_path, host::kScenarioFile);
    } catch (const host::InputError& error) {
        // Only a missing file is reworded, since the name may have been meant for an example;
        // other problems keep their own message.
        if (error.problem() != host::InputProblem::missing) throw;
        throw host::Error(name_or_path + ": no such scenario file or example");
    }
    return parse_scenario(text, name_or_path, facts);
}

}  // namespace run
