/*
 * Lists a gauge's mouse areas and learns what each click area does by trying it. mouse_areas
 * copies the mouse list from a started gauge, lets that gauge go and walks the copy, handing a
 * tooltip area's text on to the click areas that follow it. For a click area with a callback,
 * click_effect opens the gauge again, clicks, and compares the elements before and after, with the
 * sounds taken from the platform's call log. area_legend then words a finished row as one line of
 * text.
 */
#include "tools/sheets/area_map.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "host/gauge/gauge.h"
#include "host/mouse/mouse_areas.h"
#include "host/mouse/tooltips.h"
#include "platform/call_log.h"

namespace sheets {
namespace {

// What the host shows of each element: its icon frame or needle value.
struct Shown {
    // Points at the gauge's own element, so a Shown is good only while that gauge is open.
    const ELEMENT_HEADER* element;
    int frame;
    double value;
};

// Frame and value are both taken for every element, whatever its kind; click_effect later compares
// only the one that fits the kind.
std::vector<Shown> shown_state(const host::Gauge& gauge) {
    std::vector<Shown> shown;
    for (const ELEMENT_HEADER* element : gauge.elements()) {
        shown.push_back({.element = element,
                         .frame = gauge.icon_frame(element),
                         .value = gauge.shown_value(element)});
    }
    return shown;
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

std::size_t plays_in(const std::vector<platform::LoggedCall>& calls) {
    std::size_t plays = 0;
    for (const platform::LoggedCall& call : calls) plays += call.method == "Play";
    return plays;
}

std::string join(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
    return text;
}

// Clicks the area's centre on a fresh copy of the gauge and says what changed.
std::string click_effect(const std::string& path, const MOUSERECT& area) {
    auto gauge = host::Gauge::open(path);
    gauge->start();
    const std::vector<Shown> before = shown_state(*gauge);
    // Emptied after the start and the first snapshot, so that sounds played while starting are not
    // put down to the click.
    platform::clear_call_log();
    // The halves are whole-number divisions: a box at (73, 323) of 71 x 64 is clicked at (108,
    // 355).
    const std::optional<std::int32_t> result =
        gauge->click(area.x + area.width / 2, area.y + area.height / 2);
    // Counted before settle runs, so a play logged during settling is left out.
    const std::size_t plays = plays_in(platform::call_log());
    gauge->settle();
    const std::vector<Shown> after = shown_state(*gauge);

    std::vector<std::string> changes;
    // The snapshots are matched by index, which holds because both come from the same open gauge.
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        const ELEMENT_HEADER& element = *before[i].element;
        const std::string what = std::to_string(element.bitmap_id);
        if (element.kind == ELEMENT_ICON_KIND && before[i].frame != after[i].frame) {
            // Frames lie three bitmap numbers apart: frame 2 of icon 4000 is bitmap 4006.
            changes.push_back("icon " + what + " to frame " + std::to_string(after[i].frame) +
                              " (bitmap " + std::to_string(element.bitmap_id + 3 * after[i].frame) +
                              ")");
        }
        if (element.kind == ELEMENT_NEEDLE_KIND && before[i].value != after[i].value) {
            changes.push_back("needle " + what + " " + number(before[i].value) + " to " +
                              number(after[i].value));
        }
    }
    if (plays > 0) changes.push_back(plays == 1 ? "plays a sound" : "plays sounds");
    // A click that no area took is reported as such, whatever changes were gathered above.
    if (!result) return "no click area takes it";
    if (changes.empty()) changes.push_back("nothing shows");
    return join(changes);
}

std::string cursor_name(std::int32_t cursor) {
    switch (cursor) {
        case CURSOR_HAND:
            return "hand";
        case CURSOR_NONE:
            return "none";
        default:
            return "cursor " + std::to_string(cursor);
    }
}

}  // namespace

// The effect is written for click areas alone, where an empty one reads "no callback". A tooltip
// area over the whole face without text gives "tooltip area, the whole face, cursor none, no
// tooltip".
std::string area_legend(const MouseAreaRow& area) {
    const std::string box =
        area.whole_face ? "the whole face"
                        : "(" + std::to_string(area.x) + ", " + std::to_string(area.y) + ") " +
                              std::to_string(area.width) + " x " + std::to_string(area.height);
    std::string line = std::string(area.click_area ? "click area" : "tooltip area") + ", " + box +
                       ", cursor " + area.cursor;
    if (area.click_area) line += ": " + (area.effect.empty() ? "no callback" : area.effect);
    line += area.tooltip.empty() ? ", no tooltip" : ", tooltip \"" + area.tooltip + "\"";
    return line;
}

std::vector<MouseAreaRow> mouse_areas(const std::string& path) {
    // The list as the started gauge holds it, copied before the gauge goes, so
    // that each click is made on the module loaded afresh.
    std::vector<MOUSERECT> list;
    {
        auto gauge = host::Gauge::open(path);
        gauge->start();
        const MOUSERECT* installed = gauge->mouse_list();
        if (installed == nullptr) return {};
        // A list whose length cannot be told counts as empty and yields no rows.
        const std::size_t length = host::mouse_list_length(installed).value_or(0);
        list.assign(installed, installed + length);
    }
    std::vector<MouseAreaRow> rows;
    std::string tooltip;  // of the tooltip area the entries lie in
    int number = 0;
    for (const MOUSERECT& area : list) {
        // The end entry gets no row but clears the text. For a tooltip area, a click area, an end
        // and another click area, the rows are 1 to 3: the first two carry the text and the third
        // has none.
        if (area.type == MOUSE_RECT_END_PARENT) {
            tooltip.clear();
            continue;
        }
        // Entries of other types are passed over before the number goes up, so the numbering has
        // no gaps.
        if (area.type != MOUSE_RECT_PARENT && area.type != MOUSE_RECT_CHILD) continue;
        if (area.type == MOUSE_RECT_PARENT) {
            const auto text = host::tooltip_text(area.help_id);
            tooltip = text ? std::string(*text) : "";
        }
        const bool click = area.type == MOUSE_RECT_CHILD;
        rows.push_back({.number = ++number,
                        .click_area = click,
                        .whole_face = host::covers_whole_face(area),
                        .x = area.x,
                        .y = area.y,
                        .width = area.width,
                        .height = area.height,
                        .help_id = area.help_id,
                        .cursor = cursor_name(area.cursor),
                        .effect = click && area.callback != nullptr ? click_effect(path, area) : "",
                        .tooltip = tooltip});
    }
    return rows;
}

}  // namespace sheets
