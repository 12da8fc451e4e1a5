// The views the server draws besides the panel at its own size: each a set
// of gauges at a size (view_request.h), drawn once a frame by a frame drawer
// of its own on the simulation thread, however many screens show it, and
// handed to the network side on a frame board of its own.
//
// Screens join from the network thread as their view socket opens and leave
// as it goes; a view is drawn while a screen shows it. Screens asking for
// the same view share it. At most kMaxViews are drawn, with at most
// kMaxViewPixels between them; a screen asking for another view then gets
// the drawn view of the same gauges nearest its size (its page scales it),
// or, when none shows those gauges, a refusal saying so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/live/frame_board.h"
#include "tools/live/view_request.h"

namespace live {

using ViewId = std::uint64_t;
// The panel at its own size: always drawn, never in the registry.
inline constexpr ViewId kPanelView = 0;

inline constexpr std::size_t kMaxViews = 16;
// The canvases of the views drawn at once, in pixels: four screens of
// 4096 x 2048 (each pixel costs about 12 bytes: the canvas, the frame
// handed over, the kept layers).
inline constexpr std::size_t kMaxViewPixels = std::size_t{4} * 4096 * 2048;

// What a screen is given.
struct ViewGrant {
    ViewId id;
    ViewRequest drawn;  // the view it shows: the one asked, or the nearest
    bool nearest;       // another view than the one asked
    std::shared_ptr<FrameBoard> board;
};

// A view to draw.
struct WantedView {
    ViewId id;
    ViewRequest request;
    std::shared_ptr<FrameBoard> board;
};

class ViewRegistry {
  public:
    explicit ViewRegistry(std::size_t most = kMaxViews, std::size_t most_pixels = kMaxViewPixels);

    // A screen asks for a view whose canvas has `pixels` pixels; nothing,
    // with the reason in `error`, when it can be given none.
    std::optional<ViewGrant> join(const ViewRequest& request, std::size_t pixels,
                                  std::string& error);
    // A screen of the view went; the view goes with its last screen.
    void leave(ViewId id);
    bool drawn(ViewId id) const;
    std::size_t count() const;

    // The views to draw, when they changed since `seen` (which then moves on).
    std::optional<std::vector<WantedView>> wanted(std::uint64_t& seen) const;

  private:
    struct Entry {
        ViewRequest request;
        std::size_t pixels;
        std::size_t screens;
        std::shared_ptr<FrameBoard> board;
    };

    mutable std::mutex mutex_;
    std::map<ViewId, Entry> views_;
    ViewId next_ = kPanelView + 1;
    std::uint64_t version_ = 0;
    std::size_t most_;
    std::size_t most_pixels_;
};

}  // namespace live
