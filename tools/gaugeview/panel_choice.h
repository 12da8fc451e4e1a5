// The panel a running command (serve, film) shows, from the names on its
// command line: none for the twin-engine panel, one configuration (.cfg), or
// modules side by side.
#pragma once

#include <string>
#include <vector>

#include "tools/run/panel_opening.h"

namespace gaugeview {

// Sets the choice's configuration or modules; its window and module folder
// stay as they are.
void choose_panel(const std::vector<std::string>& named, run::PanelChoice& choice);

}  // namespace gaugeview
