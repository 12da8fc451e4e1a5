// Opening what a running panel needs: the panel chosen on a command line (a
// configuration's window, or modules side by side), and a scenario read
// against it (a file, or an example built into the program by name).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/run/panel_facts.h"
#include "tools/run/scenario.h"

namespace host {
class Panel;
}

namespace run {

// Which panel to run: a configuration's window, or modules side by side.
struct PanelChoice {
    std::string config;                // a panel configuration, or
    std::vector<std::string> modules;  // modules side by side
    int window = 0;                    // the [WindowNN] section of the configuration
    std::string module_folder;
};

// Opens the panel chosen; throws host::Error for one that cannot be used.
std::unique_ptr<host::Panel> open_panel(const PanelChoice& choice);

// An example built into the program by name, or a scenario file (read as
// host/input/input_text.h reads a kScenarioFile), read against the panel;
// throws host::Error naming the scenario and the line, or the file and
// why it cannot be read.
Scenario load_scenario(const std::string& name_or_path, const PanelFacts& facts);

}  // namespace run
