// The classic panel configuration: one [WindowNN] section per panel window,
// each gauge on a line of its own,
//
//     [Window00]
//     size_mm=640,400
//     background_color=24,24,26
//     gauge00=tachometer!Tachometer_Gauge, 20, 30, 150
//     gauge01=oil_temp!Oil_Temperature_Gauge, 180, 30, 120, 138
//
// gaugeNN=module!Gauge_Name, x, y, width[, height] in panel pixels; without
// a height the gauge keeps its face's proportions. size_mm gives the
// window's size (else it is as large as its gauges reach) and
// background_color the colour around the gauges. Sizes and places are
// held within the largest panel (kMaxPanelSide). Section names and keys
// compare without regard to case; comments are lines starting with ';',
// '#' or "//", or a ';' or "//" after a blank ending a line. Other keys and
// sections of the format are noted as unused; what cannot be used is an
// error naming the file and the line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/bitmaps/bitmap.h"
#include "host/drawing/placement.h"

namespace host {

struct PanelGauge {
    int line;
    std::string key;  // "gauge00"
    std::string module;
    std::string gauge_name;
    int x;
    int y;
    int width;
    std::optional<int> height;
};

struct PanelWindow {
    std::string section;  // "Window00"
    std::optional<Size> size;
    std::optional<Rgb> background;
    std::vector<PanelGauge> gauges;
};

struct PanelConfig {
    std::vector<PanelWindow> windows;
    std::vector<std::string> warnings;  // "panel.cfg: line 3: key 'ident' is not used"
};

// Lines longer than this are refused.
inline constexpr std::size_t kMaxPanelLine = 199;
// The largest panel, in pixels a side: a window's size, and how far a
// gauge's size and place (x and y from -kMaxPanelSide) may reach.
inline constexpr int kMaxPanelSide = 16384;

// Throws host::Error ("<name>: line 7: bad number 'ten' for y").
PanelConfig parse_panel_config(std::string_view text, const std::string& name);
// As parse_panel_config, from a file read as host/input/input_text.h reads
// a kPanelFile: a regular file of at most 1 MiB ("<path>: file not found",
// "<path>: a FIFO, not a file", ...).
PanelConfig read_panel_config(const std::string& path);

// The [WindowNN] section of that number, its name in any case; null when
// there is none.
const PanelWindow* find_window(const PanelConfig& config, int number);

}  // namespace host
