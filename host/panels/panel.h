// A panel window with its gauges, each found by module and gauge name,
// driven like any gauge and drawn at its place and size in configuration
// order. A module is a deliverable's name, looked up in the folder of
// built modules, or a path, taken from the panel file's folder.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/bitmaps/canvas.h"
#include "host/bitmaps/rect.h"
#include "host/gauge/frame_drawing.h"
#include "host/gauge/gauge.h"
#include "host/panels/panel_config.h"

namespace host {

inline constexpr Rgb kPanelBackground = {24, 24, 26};

class Panel {
  public:
    // Opens every gauge of the window; `module_folder` is where deliverable
    // names are looked up, and the folder of `config_name` where relative
    // paths start. Throws host::Error naming the line for a gauge that
    // cannot be used: a module that is not there or cannot be loaded, a
    // gauge name it does not hold, a module used on an earlier line.
    Panel(const PanelWindow& window, const std::string& config_name,
          const std::string& module_folder);

    // Installs and initializes every gauge and lets the needles settle.
    void start();
    // Clicks the gauge under a point of the panel at scale 1; true when a
    // click area took it.
    bool click(int x, int y);
    // The window, every gauge drawn at its place, at `scale` panel pixels a pixel.
    Canvas draw(Lighting lighting, double scale = 1.0);

    // The next frame of the running panel, once per frame: every gauge
    // updated and generated, then what changed since the last frame drawn
    // onto canvas() (all of it at the first frame, and after the light or
    // the scale changed). Returns the rectangles redrawn, in canvas pixels
    // (panel pixels at scale 1), none overlapping another: empty when
    // nothing changed. Their pixels are those of draw() for the same state.
    const std::vector<Rect>& frame(Lighting lighting, double scale = 1.0);
    // What the frames are drawn onto (empty before the first frame).
    const Canvas& canvas() const { return canvas_; }

    Size size() const;
    const std::vector<std::string>& warnings() const { return warnings_; }
    // The tokens of the variables the panel's gauges read (Gauge::tokens_read).
    std::set<std::uint32_t> tokens_read() const;

  private:
    struct Placed {
        PanelGauge config;
        std::unique_ptr<Gauge> gauge;
        Size drawn;  // known after install
    };

    // The gauges at their places on a canvas of `scale` panel pixels a pixel.
    void place_gauges(double scale);
    Pixel background(Lighting lighting) const;

    PanelWindow window_;
    std::string name_;
    std::vector<Placed> gauges_;
    std::vector<std::string> warnings_;
    std::vector<PlacedGauge> placed_;
    Canvas canvas_;
    FrameDrawer frames_;
};

}  // namespace host
