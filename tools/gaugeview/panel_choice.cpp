#include "panel_choice.h"

#include "commands.h"

namespace gaugeview {

void choose_panel(const std::vector<std::string>& named, live::PanelChoice& choice) {
    if (named.empty()) {
        choice.config = kTwinPanelConfig;
    } else if (named.size() == 1 && named.front().ends_with(".cfg")) {
        choice.config = named.front();
    } else {
        choice.modules = named;
    }
}

}  // namespace gaugeview
