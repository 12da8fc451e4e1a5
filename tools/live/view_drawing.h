// The views screens asked for (view_registry.h), drawn on the simulation
// thread beside the panel: for each view a frame drawer and a canvas of its
// own, the panel's gauges placed on it as the view's layout says
// (view_layout.h), and its frames published on its board. The gauges are
// updated and generated once a frame, for the panel's own frame; each view
// then draws them as they stand, redrawing only what changed on its canvas.
// The cost grows with the views, not with the screens that show them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/gauge/frame_drawing.h"
#include "host/panels/panel.h"
#include "tools/live/frame_publishing.h"
#include "tools/live/view_layout.h"
#include "tools/live/view_registry.h"
#include "tools/run/panel_facts.h"

namespace live {

// Around the gauges of a view of chosen gauges: black, as a screen's own
// edge. A view of the whole panel has the panel's own colour.
inline constexpr host::Pixel kViewBackground = host::make_pixel(0, 0, 0);

class ViewDrawings {
  public:
    ViewDrawings(host::Panel& panel, const run::PanelFacts& facts);

    // A drawer made for each view asked for since the last call, and
    // dropped for each view gone.
    void follow(const ViewRegistry& registry);
    // Every view's next frame of the gauges as they stand; returns how many
    // views published one.
    std::size_t draw(host::Lighting lighting, std::uint32_t number);
    std::size_t count() const { return views_.size(); }

  private:
    struct View {
        ViewId id;
        bool whole_panel;
        std::shared_ptr<FrameBoard> board;
        host::Canvas canvas;
        std::vector<host::PlacedGauge> placed;
        host::FrameDrawer drawer;
        FramePublisher publisher;
    };

    host::Panel& panel_;
    const run::PanelFacts& facts_;
    std::uint64_t seen_ = 0;
    std::vector<std::unique_ptr<View>> views_;
};

}  // namespace live
