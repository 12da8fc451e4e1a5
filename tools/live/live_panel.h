// A panel window whose gauges run live: updated one tick at a time, at the
// host's 18 updates a second, drawn by the host's own code at the panel's own
// size, hovered and clicked at panel pixels. It places and draws its gauges
// exactly as host::Panel does, so a frame of needles at rest is the picture
// `gaugeview panel` draws of the same variables. Only the simulation thread
// may touch it: the modules and the host are single-threaded.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/bitmaps/canvas.h"
#include "host/bitmaps/rect.h"
#include "host/gauge/frame_drawing.h"
#include "host/gauge/gauge.h"
#include "host/panels/panel_config.h"

namespace live {

// How far apart, and from the window's edge, a panel made of bare modules
// lays out its gauges, each at its face's own size.
inline constexpr int kModuleSpacing = 20;

struct LiveGauge {
    std::string module;  // as the panel names it ("fuel_gauge", or a path)
    int x = 0;
    int y = 0;
    int width = 0;
    std::optional<int> height;  // as configured; the drawn size is known after install
    host::Size drawn;
    std::unique_ptr<host::Gauge> gauge;

    host::Placement placement() const;
};

// What lies under a panel pixel.
struct PanelSpot {
    int gauge = -1;  // index into gauges(), -1 for none
    std::optional<std::string> tooltip;
    bool hand = false;
};

class LivePanel {
  public:
    // The gauges of a [WindowNN] section; module names are looked up in
    // `module_folder`. A module that is not there is a warning and the panel
    // runs without it; one that cannot be used throws host::Error.
    LivePanel(const host::PanelWindow& window, const std::string& config_name,
              const std::string& module_folder);
    // Bare modules side by side, each at its face's size, in a window of the
    // default background colour.
    LivePanel(const std::vector<std::string>& modules, const std::string& module_folder);

    // Installs and initializes every gauge, and lets the needles settle, so
    // the first frame shows the variables as they stand.
    void start();
    // One update of every gauge: needles move by their speed limits.
    void tick();
    // The next frame onto canvas(): what changed since the last frame redrawn
    // by the host's frame drawer, everything the first time and after the
    // light changed. Returns the rectangles redrawn, in panel pixels, none
    // overlapping another: empty when nothing changed. The pixels are those
    // of drawing the whole panel from nothing.
    const std::vector<host::Rect>& frame(host::Lighting lighting);
    // What the frames are drawn onto, the panel's size.
    const host::Canvas& canvas() const { return canvas_; }

    host::Size size() const;
    const std::vector<LiveGauge>& gauges() const { return gauges_; }
    std::optional<std::size_t> find_gauge(const std::string& module) const;
    PanelSpot spot_at(int x, int y) const;
    // A left click at a panel pixel: the gauge on top under it takes it; true
    // when a click area called its callback.
    struct Click {
        int gauge = -1;
        bool taken = false;
    };
    Click click(int x, int y);
    // A left click at a face pixel of one gauge (as scenarios name them).
    bool click_face(std::size_t gauge, int face_x, int face_y);
    // Every token the gauges read: their elements' variables and the
    // standalone variables they bound, sorted.
    std::vector<std::uint32_t> tokens_read() const;
    const std::vector<std::string>& warnings() const { return warnings_; }

  private:
    void open(const std::string& module, const std::string& path,
              const std::optional<std::string>& gauge_name, const std::string& where);

    std::optional<host::Size> window_size_;
    host::Rgb background_;
    std::vector<LiveGauge> gauges_;
    std::vector<std::string> warnings_;
    bool laid_out_by_faces_ = false;
    host::Canvas canvas_;
    host::FrameDrawer drawer_;
    std::vector<host::PlacedGauge> placed_;  // the gauges as the drawer takes them, each frame
};

}  // namespace live
