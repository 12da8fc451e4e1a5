// Sequences of states driven through gauges, a frame drawn after each step,
// for the tests of frames that redraw only what changed: each gauge alone
// (its needles swept across their tables, its card turned, its icon frames
// flipped, its click areas clicked, night and back, the gauge moved and the
// canvas resized, frames where nothing changes) and the twin panel (cruise,
// a turn, clicks, night, a gauge moved over others, another scale). The
// steps are made from each gauge's own elements, so every module gets them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/bitmaps/canvas.h"
#include "host/bitmaps/rect.h"
#include "host/gauge/frame_drawing.h"
#include "host/gauge/gauge.h"

namespace frame_tests {

inline constexpr host::Pixel kBackground = host::make_pixel(34, 36, 38);

// Gauges drawn onto one canvas, frame after frame.
struct Scene {
    std::string name;
    std::vector<std::unique_ptr<host::Gauge>> gauges;
    std::vector<host::PlacedGauge> placed;  // placed[i] draws gauges[i]
    host::Size size;
    host::Lighting lighting = host::Lighting::day;
    host::Pixel background = kBackground;
};

// What a step changes before the frame that shows it. A still step changes
// nothing that shows: its frame must redraw nothing.
struct Step {
    std::string what;
    std::function<void(Scene&)> change;
    bool still = false;
};

// The update every gauge makes in a frame where a step asks for nothing else.
void update_all(Scene& scene);
// The background by day, or dimmed by night as the panel around the gauges is.
host::Pixel background_for(host::Lighting lighting);

// Night or day, the background dimmed with the gauges, every gauge updated.
Step lighting_step(const std::string& what, host::Lighting lighting);
// Every gauge updated, nothing else: the frame redraws nothing.
Step still_step();

// One gauge alone on a canvas of its face's size, started (needles settled).
Scene gauge_scene(const std::string& deliverable);
std::vector<Step> gauge_steps(const Scene& scene);

// The scene drawn whole from nothing, independently of FrameDrawer: the
// background, then each gauge through its draw routine.
host::Canvas whole_frame(Scene& scene);

// FNV-1a over the pixels' bytes, the same on every build.
std::uint64_t digest_of(const host::Canvas& canvas);

// Runs the steps: after each, every gauge generates and a frame is drawn
// with `frames` onto `canvas`; then `after` sees it.
using AfterFrame = std::function<void(int index, const Step& step, const host::Canvas& canvas,
                                      const std::vector<host::Rect>& redrawn)>;
void run_steps(Scene& scene, const std::vector<Step>& steps, host::FrameDrawer& frames,
               host::Canvas& canvas, const AfterFrame& after);

// The digests of every frame of a deliverable's sequence, one line each:
// "<deliverable> <frame> <digest in hex>".
std::vector<std::string> sequence_digests(const std::string& deliverable);

}  // namespace frame_tests
