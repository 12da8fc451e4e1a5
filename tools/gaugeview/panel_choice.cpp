#include "tools/gaugeview/panel_choice.h"

#include "tools/gaugeview/commands.h"

namespace gaugeview {

void choose_panel(const std::vector<std::string>& named, run::PanelChoice& choice) {
    if (named.empty()) {
        choice.config = kTwinPanelConfig;
    } else if (named.size() == 1 && named.front().ends_with(".cfg")) {
        choice.config = named.front();
    } else {
        choice.modules = named;
    }
}

}  // namespace gaugeview
