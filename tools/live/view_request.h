// What a screen asks the view socket for: which gauges it shows and the size
// its screen draws them at. The socket's address names it:
//
//   /view                                       the panel at its own size
//   /view?width=1920&height=1080                the panel drawn at a size
//   /view?gauges=fuel_gauge&width=512&height=512    one gauge
//   /view?gauges=tachometer,manifold_pressure&width=1024&height=600
//
// (`gauge=` is read as `gauges=`.) A size is rounded to kViewSizeStep pixels
// and held within kMaxViewSide a side, so that screens of nearly one size
// share one view; a gauge is named by its module and at most once. Anything
// else is refused with its reason in one line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/drawing/placement.h"
#include "tools/run/panel_facts.h"

namespace live {

inline constexpr int kViewSizeStep = 16;
inline constexpr int kMaxViewSide = 4096;

struct ViewRequest {
    // Indices into the panel's gauges, in the order asked; none: the whole
    // panel in its own layout.
    std::vector<std::size_t> gauges;
    // In pixels, rounded; 0 x 0 (the whole panel only): the panel's own size.
    host::Size size;

    bool whole_panel() const { return gauges.empty(); }
    bool own_size() const { return size.width == 0 && size.height == 0; }
    friend bool operator==(const ViewRequest&, const ViewRequest&) = default;
};

// A side as asked, rounded to the nearest kViewSizeStep, at least one step
// and at most kMaxViewSide.
int rounded_view_side(long long asked);

// The request of a view socket's query ("gauges=fuel_gauge&width=512&height=512",
// or empty for the panel itself); nothing, with the reason in `error`, for a
// query that is not one.
std::optional<ViewRequest> parse_view_request(std::string_view query, const run::PanelFacts& panel,
                                              std::string& error);

}  // namespace live
