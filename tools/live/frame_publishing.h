// A frame drawn onto a canvas, handed to the network side: a copy of the
// canvas for it to send from while the next frame is drawn, with the tiles
// that changed: of those the redrawn rectangles touch, the ones whose pixels
// differ from the frame published before. The panel's frames and each
// view's go through one of these each.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "host/bitmaps/canvas.h"
#include "host/bitmaps/rect.h"
#include "tools/live/frame_board.h"

namespace live {

class FramePublisher {
  public:
    // Publishes the canvas on the board when a tile changed (every tile when
    // there was no frame before, or none of this size); false when nothing
    // changed and nothing was published.
    bool publish(FrameBoard& board, const host::Canvas& canvas, std::span<const host::Rect> redrawn,
                 std::uint32_t number);

  private:
    std::shared_ptr<const Frame> previous_;  // the last frame published
};

}  // namespace live
