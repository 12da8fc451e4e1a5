// A frame as the simulation drew it, and the board it is handed across on:
// the newest frame of one view and every tile changed since the network side
// last took one, so a network side that falls behind takes the newest frame
// with all that changed since, never a queue of them.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "host/bitmaps/canvas.h"
#include "tools/live/tiles.h"

namespace live {

// A frame as drawn, never changed once published.
struct Frame {
    std::uint32_t number = 0;  // the tick it was drawn at
    host::Canvas canvas;
};

class FrameBoard {
  public:
    void publish(std::shared_ptr<const Frame> frame, const TileSet& changed);
    // False when nothing was published since the last take.
    bool take(std::shared_ptr<const Frame>& frame, TileSet& changed);
    std::shared_ptr<const Frame> newest() const;

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<const Frame> newest_;
    TileSet changed_;
    bool fresh_ = false;
};

}  // namespace live
