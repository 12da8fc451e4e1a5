// What the rest of a running panel may know of it without touching it: its
// size, its gauges with their places, faces and mouse areas, and the tokens
// they read. Made once when the panel has started, and read-only after
// that, so any thread may check a message against it or describe the panel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/drawing/placement.h"

namespace host {
class Panel;
}

namespace run {

// A tooltip or click area of a gauge, in panel pixels (not whole: a box
// is the face's scaled to the gauge's drawn size).
struct AreaFacts {
    enum class Kind { tooltip, click };
    Kind kind = Kind::tooltip;
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    bool hand = false;  // the cursor is a hand over it
    std::optional<std::string> tooltip;
};

struct GaugeFacts {
    std::string module;
    std::string name;
    int x = 0;  // where it is drawn, in panel pixels
    int y = 0;
    host::Size drawn;
    host::Size face;
    std::vector<AreaFacts> areas;
};

struct PanelFacts {
    host::Size size;
    std::vector<GaugeFacts> gauges;
    std::vector<std::uint32_t> tokens;  // read by the gauges, sorted

    // Null when no gauge of the panel is named so.
    const GaugeFacts* find_gauge(const std::string& module) const;
    bool reads(std::uint32_t token) const;
};

// The facts of a started panel.
PanelFacts facts_of(const host::Panel& panel);

}  // namespace run
