// A panel window with its gauges, each found by module and gauge name,
// driven like any gauge and drawn at its place and size in configuration
// order. A module is a deliverable's name, looked up in the folder of
// built modules, or a path, taken from the panel file's folder.
//
// The same panel serves a still picture and a running one:
//
//     host::Panel panel(window, "panel.cfg", module_folder);
//     panel.start();
//     host::Canvas still = panel.draw(host::Lighting::day);
//     for (;;) {                      // running, a tick at a time
//         panel.tick();
//         send(panel.frame(host::Lighting::day), panel.canvas());
//     }
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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
// How far apart, and from the window's edge, a panel made of bare modules
// lays out its gauges, each at its face's own size.
inline constexpr int kModuleSpacing = 20;

// One gauge of the panel and where it stands.
struct PanelMember {
    PanelGauge config;  // as the panel file names it; a bare module's line is 0
    std::unique_ptr<Gauge> gauge;
    Size drawn;  // known after install

    // Where the gauge is drawn at scale 1.
    Placement placement() const { return gauge->placement_for(config.x, config.y, drawn); }
};

// What lies under a panel pixel.
struct PanelSpot {
    int gauge = -1;  // index into members(), -1 for none
    std::optional<std::string> tooltip;
    bool hand = false;  // over a click area with the hand cursor
};

// A left click on the panel: the gauge on top under it, and whether one of
// its click areas called its callback.
struct PanelClick {
    int gauge = -1;
    bool taken = false;
};

class Panel {
  public:
    // Opens every gauge of the window; `module_folder` is where deliverable
    // names are looked up, and the folder of `config_name` where relative
    // paths start. Throws host::Error naming the line for a gauge that
    // cannot be used: a module that is not there or cannot be loaded, a
    // gauge name it does not hold, a module used on an earlier line.
    Panel(const PanelWindow& window, const std::string& config_name,
          const std::string& module_folder);
    // Bare modules side by side, each at its face's size, kModuleSpacing
    // apart, in a window of the default background colour. Throws as above,
    // naming the module.
    Panel(const std::vector<std::string>& modules, const std::string& module_folder);

    // Installs and initializes every gauge and lets the needles settle.
    // Throws host::Error naming the line for a gauge of a panel file that
    // does not lie wholly within the panel: at a place before 0,0, or
    // reaching past the window's size_mm once its drawn size is known.
    void start();
    // One update of every gauge: needles move by their speed limits.
    void tick();
    // Every needle brought to where its value puts it.
    void settle();

    // The gauge on top under a point of the panel at scale 1.
    PanelSpot spot_at(int x, int y) const;
    // What lies under a face pixel of one gauge (a gauge shown alone).
    PanelSpot spot_on_face(std::size_t member, int face_x, int face_y) const;
    // A left click at a point of the panel at scale 1, taken by the gauge on top.
    PanelClick click(int x, int y);
    // A left click at a face pixel of one gauge; true when a click area took it.
    bool click_face(std::size_t member, int face_x, int face_y);

    // The window, every gauge drawn at its place, at `scale` panel pixels a pixel.
    Canvas draw(Lighting lighting, double scale = 1.0);

    // The next frame of the running panel, once per frame: every gauge
    // generated, then what changed since the last frame drawn onto canvas()
    // (all of it at the first frame, and after the light or the scale
    // changed). Returns the rectangles redrawn, in canvas pixels (panel
    // pixels at scale 1), none overlapping another: empty when nothing
    // changed. Their pixels are those of draw() for the same state.
    const std::vector<Rect>& frame(Lighting lighting, double scale = 1.0);
    // What the frames are drawn onto (empty before the first frame).
    const Canvas& canvas() const { return canvas_; }

    Size size() const;
    const std::vector<PanelMember>& members() const { return members_; }
    // The first member showing this module, as the panel names it.
    std::optional<std::size_t> find_member(const std::string& module) const;
    const std::vector<std::string>& warnings() const { return warnings_; }
    // The tokens of the variables the panel's gauges read (Gauge::tokens_read).
    std::set<std::uint32_t> tokens_read() const;
    // The window's colour under the gauges, dimmed by night.
    Pixel background(Lighting lighting) const;

  private:
    // What lies under a point of a member drawn with `at`, if it is on it.
    std::optional<PanelSpot> spot_of(std::size_t member, int x, int y, const Placement& at) const;
    void check_within_panel(const PanelMember& member) const;
    // Opens one member's module; `where` starts its errors.
    void open(const PanelGauge& config, const std::string& path, const std::string& where);
    // The gauges at their places on a canvas of `scale` panel pixels a pixel.
    void place_gauges(double scale);

    PanelWindow window_;
    std::string name_;
    bool laid_out_by_faces_ = false;
    std::vector<PanelMember> members_;
    std::vector<std::string> warnings_;
    std::vector<PlacedGauge> placed_;
    Canvas canvas_;
    FrameDrawer frames_;
};

}  // namespace host
