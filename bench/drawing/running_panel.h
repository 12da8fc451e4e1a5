// Gauges running as a panel runs them, one frame at a time: every gauge
// updated, generated and drawn at its place over the panel's background.
// A panel window of a configuration, or one gauge alone at its face size.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/bitmaps/canvas.h"
#include "host/gauge/gauge.h"

namespace bench {

inline constexpr host::Rgb kBackground = {34, 36, 38};

struct RunningGauge {
    std::unique_ptr<host::Gauge> gauge;
    host::Placement placement;
};

class RunningPanel {
  public:
    // The first window of a panel configuration; throws host::Error.
    static RunningPanel from_config(const std::string& path);
    // One gauge alone, at its face size.
    static RunningPanel single(const std::string& deliverable);

    // Update, generate and draw every gauge onto the canvas, background first.
    void frame(host::Canvas& canvas);

    host::Size size() const { return size_; }
    host::Rgb background() const { return background_; }
    const std::vector<RunningGauge>& gauges() const { return gauges_; }

  private:
    host::Size size_;
    host::Rgb background_ = kBackground;
    std::vector<RunningGauge> gauges_;
};

}  // namespace bench
