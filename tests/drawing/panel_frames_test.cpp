// The twin panel driven through cruise, a turn, every click area, night and
// back, a gauge moved over two others and back, and another scale: every
// frame that redraws only what changed held against the whole frame of the
// same state, to the bit. And the panel's own frames (Panel::frame) against
// its whole drawing (Panel::draw). What the panel holds and how large it is
// are read from its file, so a gauge added to it is flown and checked too.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/panels/panel.h"
#include "host/panels/panel_config.h"
#include "host/variables/variable_store.h"
#include "tests/drawing/frame_checks.h"
#include "tests/drawing/panel_scenes.h"

namespace {

class PanelFrames : public ::testing::Test {
  protected:
    void SetUp() override { host::variables().reset(); }
    void TearDown() override { host::variables().reset(); }
};

TEST_F(PanelFrames, EqualTheWholeFrameAfterEveryStep) {
    const host::PanelConfig config = host::read_panel_config(frame_tests::twin_panel_config());
    frame_tests::Scene scene = frame_tests::panel_scene(frame_tests::twin_panel_config());
    ASSERT_EQ(scene.gauges.size(), config.windows.front().gauges.size()) << "a gauge per line";
    const std::vector<frame_tests::Step> steps = frame_tests::twin_panel_steps(scene);
    frame_tests::FrameChecks checks;
    host::FrameDrawer frames;
    host::Canvas canvas;
    std::size_t largest = 0;
    frame_tests::run_steps(scene, steps, frames, canvas,
                           [&](int index, const frame_tests::Step& step, const host::Canvas& drawn,
                               const std::vector<host::Rect>& redrawn) {
                               checks.check(scene, index, step, drawn, redrawn);
                               // A cruise frame redraws the needles that moved, not the panel.
                               if (step.what.find(", cruise tick") != std::string::npos &&
                                   index > 1 && step.what.rfind("cruise", 0) == 0) {
                                   std::int64_t area = 0;
                                   for (const host::Rect& r : redrawn) area += r.area();
                                   largest = std::max<std::size_t>(largest,
                                                                   static_cast<std::size_t>(area));
                               }
                           });
    EXPECT_GT(largest, 0u);
    EXPECT_LT(largest, static_cast<std::size_t>(canvas.width) * canvas.height / 4)
        << "a cruise frame redraws more than a quarter of the panel";
}

TEST_F(PanelFrames, ThePanelsFramesAreItsWholeDrawing) {
    const host::PanelConfig config = host::read_panel_config(frame_tests::twin_panel_config());
    host::Panel panel(config.windows.front(), "panel.cfg", frame_tests::module_folder());
    panel.start();
    const host::Size size = panel.size();
    ASSERT_EQ(size, config.windows.front().size) << "the window's size_mm";
    const frame_tests::Flight flight;
    // The first frame draws everything; then cruise, a frame with nothing
    // new, night and another scale.
    const std::vector<host::Rect>& first = panel.frame(host::Lighting::day);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], (host::Rect{.right = size.width, .bottom = size.height}));
    EXPECT_EQ(frame_tests::first_difference(panel.canvas(), panel.draw(host::Lighting::day)), "");
    for (int tick = 1; tick <= 3; ++tick) {
        flight.turn(tick);
        panel.tick();
        EXPECT_FALSE(panel.frame(host::Lighting::day).empty());
        EXPECT_EQ(frame_tests::first_difference(panel.canvas(), panel.draw(host::Lighting::day)),
                  "")
            << "tick " << tick;
    }
    EXPECT_TRUE(panel.frame(host::Lighting::day).empty()) << "nothing changed";
    EXPECT_EQ(panel.frame(host::Lighting::night).size(), 1u);
    EXPECT_EQ(frame_tests::first_difference(panel.canvas(), panel.draw(host::Lighting::night)), "");
    constexpr double kHalf = 0.5;
    EXPECT_EQ(panel.frame(host::Lighting::night, kHalf).size(), 1u);
    EXPECT_EQ(panel.canvas().width, std::lround(size.width * kHalf));
    EXPECT_EQ(panel.canvas().height, std::lround(size.height * kHalf));
    EXPECT_EQ(
        frame_tests::first_difference(panel.canvas(), panel.draw(host::Lighting::night, kHalf)),
        "");
}

}  // namespace
