#include "panel_facts.h"

#include "live_panel.h"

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

PanelFacts facts_of(const LivePanel& panel) {
    PanelFacts facts{.size = panel.size(), .gauges = {}, .tokens = panel.tokens_read()};
    for (const LiveGauge& placed : panel.gauges()) {
        facts.gauges.push_back(GaugeFacts{.module = placed.module,
                                          .name = placed.gauge->name(),
                                          .x = placed.x,
                                          .y = placed.y,
                                          .drawn = placed.drawn,
                                          .face = placed.gauge->face_size()});
    }
    return facts;
}

}  // namespace live
