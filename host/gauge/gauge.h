// One gauge, driven by the host: the loaded module, its seven routines
// called through its GAUGEHDR (so tests and tools never call through raw
// pointers), and what the host holds for it between install and kill: the
// face size, the value each element shows, where each needle points, the
// mouse list. Drawing goes through the module's draw routine, whose
// element_list_plot call draws the tree onto the canvas given to draw().
//
//     auto gauge = host::Gauge::open("build/native/gauges/deicer_pressure.so");
//     gauge->start();                         // install, initialize, settle the needles
//     host::Canvas canvas(gauge->face_size().width, gauge->face_size().height);
//     gauge->draw(canvas);
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/bitmaps/canvas.h"
#include "host/drawing/placement.h"
#include "host/gauge/gauge_state.h"
#include "host/loading/module.h"
#include "host/mouse/mouse_areas.h"

namespace host {

// The phase the host passes to the generate routine once per frame, before drawing.
inline constexpr std::uint32_t kGeneratePhase = 1;
// The most updates settle() makes: two minutes of the host's time.
inline constexpr int kMaxSettleUpdates = 18 * 120;

class Gauge {
  public:
    // Loads the module; throws host::Error naming the file and the problem.
    static std::unique_ptr<Gauge> open(const std::string& path);
    // As open(), and the module's gauge must bear this name.
    static std::unique_ptr<Gauge> open(const std::string& path, const std::string& gauge_name);

    explicit Gauge(std::unique_ptr<Module> module);
    // Kills the gauge if it is installed, then unloads the module.
    ~Gauge();
    Gauge(const Gauge&) = delete;
    Gauge& operator=(const Gauge&) = delete;

    const Module& module() const { return *module_; }
    GAUGEHDR& header() const { return module_->gauge_header(); }
    std::string name() const;
    ELEMENT_HEADER* face() const { return *header().element_list; }

    // The seven routines.
    void query();
    void install();  // with the module's resource handle
    void initialize();
    void update();
    void generate(std::uint32_t phase = kGeneratePhase);
    void draw(Canvas& canvas, const Placement& placement = {}, Lighting lighting = Lighting::day);
    // The draw routine onto a target as given: how a frame draws each gauge's
    // part of it (host/gauge/frame_drawing.h).
    void draw(const DrawTarget& target);
    void kill();

    // install, initialize, then settle().
    void start();
    // Updates until every needle rests where its value points, at most
    // max_updates times; returns the number of updates made.
    int settle(int max_updates = kMaxSettleUpdates);
    bool settled() const;

    // What the host holds for the gauge.
    bool installed() const { return state_->installed; }
    // The face bitmap's size; 0 x 0 before install.
    Size face_size() const;
    // Where the face goes on a canvas for the gauge to fill `size` there.
    Placement placement_for(double x, double y, Size size) const;
    // Every element in drawing order (empty before install).
    const std::vector<ELEMENT_HEADER*>& elements() const { return state_->elements; }
    // Null when the element is not in the installed tree.
    const ElementState* element_state(const ELEMENT_HEADER* element) const;
    // The value the element showed at the last update (needle value, icon
    // frame value, sprite rotation value).
    double shown_value(const ELEMENT_HEADER* element) const;
    int icon_frame(const ELEMENT_HEADER* element) const;
    // Where the needle points now (radians on the face, clockwise from +x).
    std::optional<double> needle_angle(const ELEMENT_HEADER* element) const;
    // From the next update on, the element shows this value whatever its
    // callback returns, until unpinned.
    void pin_value(const ELEMENT_HEADER* element, double value);
    void unpin_value(const ELEMENT_HEADER* element);
    // Draws one element alone, as it stands, without calling the module.
    void draw_element(Canvas& canvas, const ELEMENT_HEADER* element,
                      const Placement& placement = {}, Lighting lighting = Lighting::day);
    // The tokens of the variables the gauge reads: those of its installed
    // elements and the standalone variables it has bound (0, no token, left out).
    std::set<std::uint32_t> tokens_read() const;
    // What the host noticed about the module's records and calls.
    const std::vector<std::string>& problems() const { return state_->problems; }
    // Everything the host keeps for the gauge: its elements' states, its kept layer.
    GaugeState& state() { return *state_; }
    const GaugeState& state() const { return *state_; }

    // The mouse. Points are canvas pixels of the gauge drawn with `placement`.
    const MOUSERECT* mouse_list() const { return state_->mouse.list; }
    bool mouse_registered() const { return state_->mouse.registered; }
    MouseSpot mouse_at(int x, int y, const Placement& placement = {}) const;
    std::optional<std::string> tooltip_at(int x, int y, const Placement& placement = {}) const;
    // A single left click: calls the click area's mouse callback and returns
    // its result, or nothing when no click area lies under the point.
    std::optional<std::int32_t> click(int x, int y, const Placement& placement = {});
    // An area of the mouse list as it lies on the canvas.
    MouseBox box_on_canvas(const MOUSERECT& area, const Placement& placement = {}) const;

  private:
    // A point in face pixels (of the size the mouse list was installed with).
    struct FacePoint {
        double x;
        double y;
    };
    // The centre of canvas pixel (x, y) in face pixels.
    FacePoint to_face(int x, int y, const Placement& placement) const;

    std::unique_ptr<Module> module_;
    GaugeState* state_;
};

}  // namespace host
