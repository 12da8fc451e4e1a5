/*
 * Keeps one drawn view for each view the registry wants, and draws them all from the panel's own
 * gauges. follow() brings the list up to date, and draw() then paints and publishes whatever the
 * list holds, so a new view gets its first frame only after a follow().
 */
#include "tools/live/view_drawing.h"

#include <algorithm>

namespace live {

ViewDrawings::ViewDrawings(host::Panel& panel, const run::PanelFacts& facts)
    : panel_(panel), facts_(facts) {}

void ViewDrawings::follow(const ViewRegistry& registry) {
    const auto wanted = registry.wanted(seen_);
    // No answer leaves the views as they are.
    if (!wanted) return;
    std::vector<std::unique_ptr<View>> kept;
    for (const WantedView& view : *wanted) {
        const auto drawn = std::find_if(views_.begin(), views_.end(), [&](const auto& each) {
            // Views already moved to kept leave null pointers behind, hence the test before the
            // id.
            return each && each->id == view.id;
        });
        if (drawn != views_.end()) {
            // Moved as it is, so its canvas, drawer and publisher carry on from the last frame.
            kept.push_back(std::move(*drawn));
            continue;
        }
        const ViewLayout layout = lay_out_view(facts_, view.request);
        auto made = std::make_unique<View>();
        made->id = view.id;
        made->whole_panel = view.request.whole_panel();
        made->board = view.board;
        made->canvas = host::Canvas(layout.canvas.width, layout.canvas.height);
        for (const ViewPlace& place : layout.places) {
            // Plain pointers to gauges the panel owns; the panel must keep them while the view
            // lives.
            made->placed.push_back(host::PlacedGauge{
                .gauge = panel_.members()[place.gauge].gauge.get(), .placement = place.placement});
        }
        kept.push_back(std::move(made));
    }
    // Views no longer wanted were not moved, and go here.
    views_ = std::move(kept);
}

std::size_t ViewDrawings::draw(host::Lighting lighting, std::uint32_t number) {
    std::size_t published = 0;
    for (const auto& view : views_) {
        const std::vector<host::Rect>& redrawn = view->drawer.draw(
            view->canvas, view->placed,
            view->whole_panel ? panel_.background(lighting) : kViewBackground, lighting);
        if (view->publisher.publish(*view->board, view->canvas, redrawn, number)) ++published;
    }
    return published;
}

}  // namespace live
