// Where a view's gauges lie on its canvas: the largest drawing of them, of
// their own proportions, that fits the size the screen asked for.
//
//   - the whole panel: its own layout scaled, each gauge placed as
//     host::Panel places it at that scale (the pixels of `gaugeview panel
//     --scale`);
//   - one gauge: its face scaled by the one factor that fits it, placed at
//     the canvas's corner (the pixels of `gaugeview render --scale`);
//   - several: in rows, in the order asked, at their sizes on the panel and
//     kLayoutSpacing panel pixels apart, each row centred; as many to a row
//     as makes them largest.
//
// The canvas is the drawing's own size (never larger than asked): a page
// shows it in the middle of its screen.
#pragma once

#include <cstddef>
#include <vector>

#include "host/drawing/placement.h"
#include "tools/live/view_request.h"
#include "tools/run/panel_facts.h"

namespace live {

// Between gauges shown together, in panel pixels.
inline constexpr int kLayoutSpacing = 20;

struct ViewPlace {
    std::size_t gauge;  // index among the panel's gauges
    host::Placement placement;
    host::Size drawn;  // the box it fills on the canvas, from the placement's corner
};

struct ViewLayout {
    host::Size canvas;
    std::vector<ViewPlace> places;  // in drawing order
};

ViewLayout lay_out_view(const run::PanelFacts& panel, const ViewRequest& request);

}  // namespace live
