/*
 * Turns a request into a canvas size and one place for each gauge shown. lay_out_view picks one of
 * three layouts, and each works with a single scale for both directions, so proportions hold.
 * Nothing is kept between calls. The request's gauge indices are used unchecked, so the request
 * must have been made for the same panel.
 */
#include "tools/live/view_layout.h"

#include <algorithm>
#include <cmath>

namespace live {
namespace {

// A side never shrinks to nothing: 3 pixels at 0.1 round to 0 and are held at 1.
int scaled(int side, double scale) {
    return std::max(1, static_cast<int>(std::lround(side * scale)));
}

host::Size scaled(host::Size size, double scale) {
    return host::Size{scaled(size.width, scale), scaled(size.height, scale)};
}

// The smaller ratio wins, so both sides fit: 800 x 400 in 512 x 512 gives min(0.64, 1.28) = 0.64.
// Content without a size counts as one pixel, which avoids dividing by zero.
double fitting_scale(host::Size content, host::Size box) {
    return std::min(static_cast<double>(box.width) / std::max(content.width, 1),
                    static_cast<double>(box.height) / std::max(content.height, 1));
}

// The whole panel as host::Panel places its gauges at a scale.
ViewLayout whole_panel(const run::PanelFacts& panel, const ViewRequest& request) {
    // Fitting into the 0 x 0 of an own-size request would give a scale of 0.
    const double scale = request.own_size() ? 1.0 : fitting_scale(panel.size, request.size);
    ViewLayout layout{.canvas = scaled(panel.size, scale), .places = {}};
    for (std::size_t g = 0; g < panel.gauges.size(); ++g) {
        const run::GaugeFacts& gauge = panel.gauges[g];
        const host::Size drawn{static_cast<int>(std::lround(gauge.drawn.width * scale)),
                               static_cast<int>(std::lround(gauge.drawn.height * scale))};
        layout.places.push_back(ViewPlace{.gauge = g,
                                          .placement = host::placement_filling(
                                              gauge.x * scale, gauge.y * scale, drawn, gauge.face),
                                          .drawn = drawn});
    }
    return layout;
}

// One gauge: its face at one scale, as a picture of the gauge alone.
ViewLayout one_gauge(const run::PanelFacts& panel, const ViewRequest& request) {
    const std::size_t g = request.gauges.front();
    const host::Size face = panel.gauges[g].face;
    const double scale = fitting_scale(face, request.size);
    const host::Size drawn = scaled(face, scale);
    // The placement keeps the exact scale while the box has whole pixels: a 300 x 200 face in 512
    // x 512 scales by about 1.707 and fills 512 x 341.
    return ViewLayout{
        .canvas = drawn,
        .places = {ViewPlace{.gauge = g,
                             .placement = {.x = 0.0, .y = 0.0, .scale_x = scale, .scale_y = scale},
                             .drawn = drawn}}};
}

struct Row {
    std::size_t first, count;
    host::Size size;  // panel pixels, spacing included
};

// Cuts the gauges into runs of per_row (5 by 2 gives 2, 2, 1) and sets `content` to the size of
// all rows together. per_row must be above 0, or the loop would not advance.
std::vector<Row> rows_of(const run::PanelFacts& panel, const std::vector<std::size_t>& gauges,
                         std::size_t per_row, host::Size& content) {
    std::vector<Row> rows;
    content = {};
    for (std::size_t first = 0; first < gauges.size(); first += per_row) {
        Row row{.first = first, .count = std::min(per_row, gauges.size() - first), .size = {}};
        for (std::size_t i = first; i < first + row.count; ++i) {
            const host::Size drawn = panel.gauges[gauges[i]].drawn;
            row.size.width += drawn.width + (i > first ? kLayoutSpacing : 0);
            row.size.height = std::max(row.size.height, drawn.height);
        }
        content.width = std::max(content.width, row.size.width);
        content.height += row.size.height + (rows.empty() ? 0 : kLayoutSpacing);
        rows.push_back(row);
    }
    return rows;
}

// Several gauges in rows, as many to a row as draws them largest.
ViewLayout gauges_in_rows(const run::PanelFacts& panel, const ViewRequest& request) {
    std::size_t best_per_row = request.gauges.size();
    double best_scale = -1.0;
    // Two 100 x 100 gauges in 440 x 200: one to a row makes 100 x 220 at 0.91, two make 220 x 100
    // at 2, so two win. A tie keeps the shorter row.
    for (std::size_t per_row = 1; per_row <= request.gauges.size(); ++per_row) {
        host::Size content;
        rows_of(panel, request.gauges, per_row, content);
        const double scale = fitting_scale(content, request.size);
        if (scale > best_scale) {
            best_scale = scale;
            best_per_row = per_row;
        }
    }
    host::Size content;
    const std::vector<Row> rows = rows_of(panel, request.gauges, best_per_row, content);
    const double scale = best_scale;
    ViewLayout layout{.canvas = scaled(content, scale), .places = {}};
    int top = 0;
    for (const Row& row : rows) {
        // left and top stay in panel pixels and are scaled only when placed, so rounding does not
        // add up along a row.
        int left = (content.width - row.size.width) / 2;
        for (std::size_t i = row.first; i < row.first + row.count; ++i) {
            const run::GaugeFacts& gauge = panel.gauges[request.gauges[i]];
            const int y = top + (row.size.height - gauge.drawn.height) / 2;
            const host::Size drawn = scaled(gauge.drawn, scale);
            layout.places.push_back(ViewPlace{
                .gauge = request.gauges[i],
                .placement = host::placement_filling(left * scale, y * scale, drawn, gauge.face),
                .drawn = drawn});
            left += gauge.drawn.width + kLayoutSpacing;
        }
        top += row.size.height + kLayoutSpacing;
    }
    return layout;
}

}  // namespace

ViewLayout lay_out_view(const run::PanelFacts& panel, const ViewRequest& request) {
    // An empty gauge list must be caught here: gauges_in_rows would keep its starting scale of -1
    // for it.
    if (request.whole_panel()) return whole_panel(panel, request);
    if (request.gauges.size() == 1) return one_gauge(panel, request);
    return gauges_in_rows(panel, request);
}

}  // namespace live
