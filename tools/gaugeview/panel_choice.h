// The panel a running command (serve, film) shows, from the names on its
// command line: none for the twin-engine panel, one configuration (.cfg), or
// modules side by side. A configuration with anything else is refused as a
// usage error ("give either a panel file or module names, not both").
#pragma once

#include <string>
#include <vector>

#include "tools/run/panel_opening.h"

namespace gaugeview {

// Sets the choice's configuration or modules; its window and module folder
// stay as they are. `command` names the command in a refusal.
void choose_panel(const std::vector<std::string>& named, const std::string& command,
                  run::PanelChoice& choice);

}  // namespace gaugeview
