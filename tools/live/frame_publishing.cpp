#include "tools/live/frame_publishing.h"

namespace live {

bool FramePublisher::publish(FrameBoard& board, const host::Canvas& canvas,
                             std::span<const host::Rect> redrawn, bool force,
                             std::uint32_t number) {
    if (redrawn.empty() && !force) return false;
    auto frame = std::make_shared<Frame>();
    frame->number = number;
    frame->canvas = canvas;
    TileSet changed(canvas.width, canvas.height);
    if (force || !previous_ || previous_->canvas.width != canvas.width ||
        previous_->canvas.height != canvas.height) {
        changed.mark_all();
    } else {
        for (const host::Rect& rect : redrawn) {
            mark_differing(previous_->canvas, frame->canvas, rect.left, rect.top, rect.width(),
                           rect.height(), changed);
        }
        if (changed.empty()) return false;
    }
    previous_ = frame;
    board.publish(std::move(frame), changed);
    return true;
}

}  // namespace live
