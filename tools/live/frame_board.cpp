/*
 * Merges changed tiles across publishes until a take: tiles 3 and then 7 come out together with
 * the newest frame.
 */
#include "tools/live/frame_board.h"

namespace live {

void FrameBoard::publish(std::shared_ptr<const Frame> frame, const TileSet& changed) {
    std::lock_guard lock(mutex_);
    // Sets of different sizes aren't merged; the new one replaces what had gathered.
    if (changed_.size() != changed.size()) {
        changed_ = changed;
    } else {
        changed_.add(changed);
    }
    newest_ = std::move(frame);
    fresh_ = true;
}

bool FrameBoard::take(std::shared_ptr<const Frame>& frame, TileSet& changed) {
    std::lock_guard lock(mutex_);
    if (!fresh_) return false;
    frame = newest_;
    changed = changed_;
    // Cleared under the same lock, so no change is lost between takes.
    changed_.clear();
    fresh_ = false;
    return true;
}

std::shared_ptr<const Frame> FrameBoard::newest() const {
    std::lock_guard lock(mutex_);
    return newest_;
}

}  // namespace live
