/*
 * Copies what a started panel is made of into plain values and answers lookups on the copy, so
 * later questions do not touch the panel.
 */
#include "panel_facts.h"

#include "host/panels/panel.h"

#include <algorithm>
#include <set>

namespace live {

const GaugeFacts* PanelFacts::find_gauge(const std::string& module) const {
    for (const GaugeFacts& gauge : gauges) {
        // The pointer leads into `gauges`, so it holds only as long as these facts live unchanged.
        if (gauge.module == module) return &gauge;
    }
    return nullptr;
}

bool PanelFacts::reads(std::uint32_t token) const {
    // The binary search needs `tokens` in ascending order; facts_of gets that from the std::set it
    // copies.
    return std::binary_search(tokens.begin(), tokens.end(), token);
}

PanelFacts facts_of(const host::Panel& panel) {
    const std::set<std::uint32_t> tokens = panel.tokens_read();
    PanelFacts facts{.size = panel.size(), .gauges = {}, .tokens = {tokens.begin(), tokens.end()}};
    for (const host::PanelMember& member : panel.members()) {
        facts.gauges.push_back(GaugeFacts{.module = member.config.module,
                                          .name = member.gauge->name(),
                                          .x = member.config.x,
                                          .y = member.config.y,
                                          .drawn = member.drawn,
                                          .face = member.gauge->face_size()});
    }
    return facts;
}

}  // namespace live
