// `gaugeview serve`: a panel (a configuration's window, or bare modules side
// by side) run live and served to browser pages until stopped.
#pragma once

#include <functional>
#include <string>

#include "tools/run/panel_opening.h"

namespace live {

struct ServeOptions {
    run::PanelChoice panel;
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

}  // namespace live
