// The size of a picture gaugeview draws: a face or a panel at a scale,
// held within the largest picture it makes before any pixel is taken.
#pragma once

#include <string>

#include "host/drawing/placement.h"
#include "host/panels/panel_config.h"

namespace gaugeview {

// The largest picture, in pixels a side: as large as the largest panel.
inline constexpr int kMaxPictureSide = host::kMaxPanelSide;

// `size` at `scale`, rounded to whole pixels. Throws host::Error naming
// the scale when the picture would have no pixel or be larger than
// kMaxPictureSide a side.
host::Size scaled_picture_size(host::Size size, double scale);

}  // namespace gaugeview
