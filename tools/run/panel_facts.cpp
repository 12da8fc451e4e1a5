/*
 * Takes a snapshot of a started panel: its size, its gauges with their mouse areas, and the tokens
 * they read. Gauges keep the order of the panel's members, so an index here also picks the member
 * when a scenario's click reaches the panel. The lookups work on the snapshot alone and never go
 * back to the panel.
 */
#include "tools/run/panel_facts.h"

#include <algorithm>
#include <set>
#include <span>

#include "host/mouse/mouse_areas.h"
#include "host/mouse/tooltips.h"
#include "host/panels/panel.h"

namespace run {
namespace {

// A gauge's tooltip and click areas, placed on the panel.
std::vector<AreaFacts> areas_of(const host::PanelMember& placed) {
    std::vector<AreaFacts> areas;
    if (!placed.gauge->mouse_registered()) return areas;
    const MOUSERECT* list = placed.gauge->mouse_list();
    const host::Placement at = placed.placement();
    // A list whose length cannot be told counts as empty, so the gauge gets no areas.
    const std::size_t length = host::mouse_list_length(list).value_or(0);
    for (const MOUSERECT& rect : std::span(list, length)) {
        if (rect.type != MOUSE_RECT_PARENT && rect.type != MOUSE_RECT_CHILD) continue;
        const host::MouseBox box = placed.gauge->box_on_canvas(rect, at);
        AreaFacts area{.kind = rect.type == MOUSE_RECT_PARENT ? AreaFacts::Kind::tooltip
                                                              : AreaFacts::Kind::click,
                       .x = box.x,
                       .y = box.y,
                       .width = box.width,
                       .height = box.height,
                       .hand = rect.cursor == CURSOR_HAND,
                       .tooltip = {}};
        // Either kind of area can carry a tooltip; it stays unset when the help id has no text.
        if (const auto text = host::tooltip_text(rect.help_id)) area.tooltip = std::string(*text);
        areas.push_back(std::move(area));
    }
    return areas;
}

}  // namespace

// Returns a pointer into gauges, not a copy, because parse_scenario subtracts gauges.data() from
// it to get the index. When a module appears twice, the first is found.
const GaugeFacts* PanelFacts::find_gauge(const std::string& module) const {
    for (const GaugeFacts& gauge : gauges) {
        if (gauge.module == module) return &gauge;
    }
    return nullptr;
}

// The binary search needs tokens sorted; facts_of fills them from a std::set, which keeps them so.
bool PanelFacts::reads(std::uint32_t token) const {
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
                                          .face = member.gauge->face_size(),
                                          .areas = areas_of(member)});
    }
    return facts;
}

}  // namespace run
