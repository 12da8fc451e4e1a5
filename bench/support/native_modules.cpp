#include "bench/support/native_modules.h"

#include <sstream>

namespace bench {

std::vector<std::string> deliverables() {
    std::vector<std::string> names;
    std::istringstream list(BUILT_DELIVERABLES);
    for (std::string name; std::getline(list, name, ',');) {
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

std::string module_path(const std::string& deliverable) {
    return std::string(GAUGE_MODULE_DIR) + "/" + deliverable + ".so";
}

std::string twin_panel_config() {
    return TWIN_PANEL_CONFIG;
}

}  // namespace bench
