#include "tools/gaugeview/panel_choice.h"

#include <algorithm>

#include "tools/gaugeview/commands.h"
#include "tools/gaugeview/gauge_session.h"
#include "tools/gaugeview/program_files.h"

namespace gaugeview {
namespace {

constexpr const char* kPanelSuffix = ".cfg";

}  // namespace

void choose_panel(const std::vector<std::string>& named, const std::string& command,
                  run::PanelChoice& choice) {
    const auto panels = std::count_if(named.begin(), named.end(), [](const std::string& name) {
        return name.ends_with(kPanelSuffix);
    });
    if (panels > 1) {
        throw UsageError(command, "give one panel file, not " + std::to_string(panels));
    }
    if (panels == 1 && named.size() > 1) {
        throw UsageError(command, "give either a panel file or module names, not both");
    }
    if (named.empty()) {
        choice.config = twin_panel_config();
    } else if (panels == 1) {
        choice.config = named.front();
    } else {
        // Each name checked as render checks it: a misspelt one named with
        // those near it, a Windows module with its native one.
        for (const std::string& module : named) native_module_path(module, choice.module_folder);
        choice.modules = named;
    }
}

}  // namespace gaugeview
