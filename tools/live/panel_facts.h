// What the network side may know of the running panel without touching it:
// its size, its gauges with their places and faces, and the tokens they
// read. Made once by the simulation thread when the panel has started, and
// read-only after that, so any thread may check a message against it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/drawing/placement.h"

namespace host {
class Panel;
}

namespace live {

struct GaugeFacts {
    std::string module;
    std::string name;
    int x = 0;  // where it is drawn, in panel pixels
    int y = 0;
    host::Size drawn;
    host::Size face;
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

}  // namespace live
