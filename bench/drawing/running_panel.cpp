/*
 * Builds a set of opened gauges with their placements, from a configuration's first window or from
 * one module alone, and redraws them on demand. Both factories finish opening and placing before
 * they return, so frame() only walks the stored list.
 */
#include "bench/drawing/running_panel.h"

#include <algorithm>
#include <cmath>

#include "host/drawing/texture_drawing.h"
#include "host/host_error.h"
#include "host/panels/panel_config.h"
#include "tests/support/deliverables.h"

namespace bench {

RunningPanel RunningPanel::from_config(const std::string& path) {
    const host::PanelConfig config = host::read_panel_config(path);
    // front() on an empty vector is undefined, so this check has to come first.
    if (config.windows.empty()) throw host::Error(path + ": no panel window");
    const host::PanelWindow& window = config.windows.front();
    RunningPanel panel;
    panel.background_ = window.background.value_or(kBackground);
    host::Size reach;
    for (const host::PanelGauge& entry : window.gauges) {
        auto gauge = host::Gauge::open(gauge_tests::module_path(entry.module), entry.gauge_name);
        gauge->install();
        gauge->initialize();
        // Without a height the gauge keeps its face's proportions, as a panel draws it.
        const host::Size face = gauge->face_size();
        // Width 150 on a 200 by 101 face gives 75.75, rounded to 76; the cast to double keeps the
        // fraction. A face of zero width gets a square instead of a division by zero.
        const int height = entry.height.value_or(
            face.width > 0 ? static_cast<int>(std::lround(static_cast<double>(entry.width) *
                                                          face.height / face.width))
                           : entry.width);
        gauge->settle();
        const host::Placement placement =
            gauge->placement_for(entry.x, entry.y, host::Size{entry.width, height});
        // Tracks the furthest right and bottom edges from the origin: x 300 with width 150 reaches
        // 450.
        reach.width = std::max(reach.width, entry.x + entry.width);
        reach.height = std::max(reach.height, entry.y + height);
        panel.gauges_.push_back({.gauge = std::move(gauge), .placement = placement});
    }
    // A configured size wins even when gauges extend past it.
    panel.size_ = window.size.value_or(reach);
    return panel;
}

RunningPanel RunningPanel::single(const std::string& deliverable) {
    RunningPanel panel;
    auto gauge = host::Gauge::open(gauge_tests::module_path(deliverable));
    gauge->start();
    // Read before the move below, which leaves the local pointer null.
    panel.size_ = gauge->face_size();
    panel.gauges_.push_back({.gauge = std::move(gauge), .placement = host::Placement{}});
    return panel;
}

void RunningPanel::frame(host::Canvas& canvas) {
    host::fill(canvas, host::make_pixel(background_.r, background_.g, background_.b));
    // List order is drawing order, so a later gauge covers an earlier one where they overlap.
    for (RunningGauge& running : gauges_) {
        running.gauge->update();
        running.gauge->generate();
        running.gauge->draw(canvas, running.placement);
    }
}

}  // namespace bench
