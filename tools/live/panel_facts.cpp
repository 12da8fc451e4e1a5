#include "panel_facts.h"

#include <algorithm>

namespace live {

const GaugeFacts* PanelFacts::find_gauge(const std::string& module) const {
    for (const GaugeFacts& gauge : gauges) {
        if (gauge.module == module) return &gauge;
    }
    return nullptr;
}

bool PanelFacts::reads(std::uint32_t token) const {
    return std::binary_search(tokens.begin(), tokens.end(), token);
}

}  // namespace live
