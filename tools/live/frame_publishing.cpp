#include "tools/live/frame_publishing.h"

namespace live {

bool FramePublisher::publish(FrameBoard& board, const host::Canvas& canvas,
                             std::span<const host::Rect> redrawn, std::uint32_t number) {
    // The first frame goes out whole, as does one of a new size; otherwise
    // the tiles whose pixels differ, found before anything is copied.
    if (redrawn.empty() && previous_) return false;
    TileSet changed(canvas.width, canvas.height);
    if (!previous_ || previous_->canvas.width != canvas.width ||
        previous_->canvas.height != canvas.height) {
        changed.mark_all();
    } else {
        for (const host::Rect& rect : redrawn) {
            mark_differing(previous_->canvas, canvas, rect.left, rect.top, rect.width(),
                           rect.height(), changed);
        }
        if (changed.empty()) return false;
    }
    auto frame = std::make_shared<Frame>();
    frame->number = number;
    frame->canvas = canvas;
    previous_ = frame;
    board.publish(std::move(frame), changed);
    return true;
}

}  // namespace live
