/*
 * Counts the screens on each drawn view and hands out the frame board they share. join and leave
 * change the map under the mutex and raise version_ when a view appears or goes; wanted compares
 * that version with the caller's to tell whether the set to draw has changed. Each successful join
 * needs one leave with the id it was granted.
 */
#include "tools/live/view_registry.h"

#include <cmath>

namespace live {
namespace {

// How far apart two sizes are: the sum of their sides' ratios, in logarithms,
// so that half as wide counts as twice as wide.
double size_distance(host::Size a, host::Size b) {
    // 512 wide against 1024 or against 256 gives the same ln 2, about 0.69. Holding sides at 1
    // keeps zero out of the division and the logarithm.
    const auto side = [](int one, int other) {
        return std::abs(std::log(static_cast<double>(std::max(one, 1)) / std::max(other, 1)));
    };
    return side(a.width, b.width) + side(a.height, b.height);
}

}  // namespace

ViewRegistry::ViewRegistry(std::size_t most, std::size_t most_pixels)
    : most_(most), most_pixels_(most_pixels) {}

std::optional<ViewGrant> ViewRegistry::join(const ViewRequest& request, std::size_t pixels,
                                            std::string& error) {
    std::lock_guard lock(mutex_);
    std::size_t drawn_pixels = 0;
    for (auto& [id, entry] : views_) {
        // A view already drawn is shared before the limits are looked at, so it can be joined even
        // when the registry is full.
        if (entry.request == request) {
            ++entry.screens;
            return ViewGrant{
                .id = id, .drawn = entry.request, .nearest = false, .board = entry.board};
        }
        drawn_pixels += entry.pixels;
    }
    if (views_.size() < most_ && drawn_pixels + pixels <= most_pixels_) {
        const ViewId id = next_++;
        auto board = std::make_shared<FrameBoard>();
        views_.emplace(id,
                       Entry{.request = request, .pixels = pixels, .screens = 1, .board = board});
        ++version_;
        return ViewGrant{.id = id, .drawn = request, .nearest = false, .board = std::move(board)};
    }
    Entry* nearest = nullptr;
    ViewId nearest_id = kPanelView;
    for (auto& [id, entry] : views_) {
        // The order of the gauges counts too: the same ones asked in another order are another
        // picture.
        if (entry.request.gauges != request.gauges) continue;
        if (nearest == nullptr || size_distance(entry.request.size, request.size) <
                                      size_distance(nearest->request.size, request.size)) {
            nearest = &entry;
            nearest_id = id;
        }
    }
    if (nearest == nullptr) {
        error = std::to_string(views_.size()) +
                " views are drawn already and none shows these gauges; one can be drawn when a "
                "screen of another closes";
        return std::nullopt;
    }
    // The borrowed view counts this screen as its own, so it stays drawn until this screen leaves
    // as well.
    ++nearest->screens;
    return ViewGrant{
        .id = nearest_id, .drawn = nearest->request, .nearest = true, .board = nearest->board};
}

void ViewRegistry::leave(ViewId id) {
    std::lock_guard lock(mutex_);
    const auto found = views_.find(id);
    // An unknown id is ignored, kPanelView among them, since ids given out start at 1.
    if (found == views_.end()) return;
    if (--found->second.screens > 0) return;
    views_.erase(found);
    ++version_;
}

bool ViewRegistry::drawn(ViewId id) const {
    std::lock_guard lock(mutex_);
    return views_.contains(id);
}

std::size_t ViewRegistry::count() const {
    std::lock_guard lock(mutex_);
    return views_.size();
}

std::optional<std::vector<WantedView>> ViewRegistry::wanted(std::uint64_t& seen) const {
    std::lock_guard lock(mutex_);
    // Nothing means no change, while an empty list means the last view went. A caller starting at
    // 0 hears nothing until the first view is added.
    if (seen == version_) return std::nullopt;
    seen = version_;
    std::vector<WantedView> views;
    for (const auto& [id, entry] : views_) {
        views.push_back(WantedView{.id = id, .request = entry.request, .board = entry.board});
    }
    return views;
}

}  // namespace live
