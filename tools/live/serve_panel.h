// `gaugeview serve`: a panel (a configuration's window, or bare modules side
// by side) run live and served to browser pages until stopped.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class Panel;
}

namespace live {

// Which panel to run: a configuration's window, or modules side by side.
struct PanelChoice {
    std::string config;                // a panel configuration, or
    std::vector<std::string> modules;  // modules side by side
    int window = 0;                    // the [WindowNN] section of the configuration
    std::string module_folder;
};

struct PanelFacts;
struct Scenario;

// Opens the panel chosen; throws host::Error for one that cannot be used.
std::unique_ptr<host::Panel> open_panel(const PanelChoice& choice);
// An example built into the program by name, or a scenario file (read as
// host/input/input_text.h reads a kScenarioFile), read against the panel;
// throws host::Error naming the scenario and the line, or the file and
// why it cannot be read.
Scenario load_scenario(const std::string& name_or_path, const PanelFacts& facts);

struct ServeOptions {
    PanelChoice panel;
    std::string scenario;  // a scenario file, or an example's name, played at once
    bool loop = false;
    bool night = false;
    std::string bind;
    unsigned short port = 0;
};

// Runs until SIGINT or SIGTERM. `announce` is given the page's address once
// the server listens, `warn` each warning. Throws host::Error for what
// cannot be served.
void serve_panel(const ServeOptions& options,
                 const std::function<void(const std::string&)>& announce,
                 const std::function<void(const std::string&)>& warn);

// The example scenarios built into the program, by name ("cruise").
const std::map<std::string, std::string_view>& example_scenarios();

}  // namespace live
