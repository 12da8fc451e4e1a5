// The frame drawer's own rules, beside the sequences: a draw routine that
// draws nothing leaves the background where its gauge was, in a frame that
// redraws what changed and in one drawn from nothing alike; a frame onto
// another canvas, or after forget(), redraws the whole canvas.
#include <gtest/gtest.h>

#include <vector>

#include "host/gauge/frame_drawing.h"
#include "host/variables/variable_store.h"
#include "tests/drawing/frame_checks.h"
#include "tests/drawing/frame_sequences.h"

namespace {

class FrameDrawerRules : public ::testing::Test {
  protected:
    void SetUp() override {
        host::variables().reset();
        scene = frame_tests::gauge_scene("deicer_pressure");
        canvas = host::Canvas(scene.size.width, scene.size.height);
    }
    void TearDown() override {
        scene.gauges.clear();
        host::variables().reset();
    }
    const std::vector<host::Rect>& frame(host::Canvas& onto) {
        return frames.draw(onto, scene.placed, scene.background, scene.lighting);
    }
    frame_tests::Scene scene;
    host::FrameDrawer frames;
    host::Canvas canvas;
};

TEST_F(FrameDrawerRules, ADrawRoutineThatDrawsNothingLeavesTheBackground) {
    frame(canvas);
    const host::Canvas background(canvas.width, canvas.height, scene.background);
    ASSERT_NE(frame_tests::first_difference(canvas, background), "");
    // The host refuses to plot a tree it takes for not installed: the draw
    // routine runs and draws nothing.
    host::GaugeState& state = scene.gauges[0]->state();
    state.installed = false;
    scene.placed[0].placement.x = 1.0;  // the gauge moved: all of it redrawn
    EXPECT_FALSE(frame(canvas).empty());
    EXPECT_EQ(frame_tests::first_difference(canvas, background), "") << "a frame of what changed";

    host::Canvas stale(canvas.width, canvas.height, host::make_pixel(255, 0, 255));
    host::FrameDrawer whole;
    whole.draw_full(stale, scene.placed, scene.background, scene.lighting);
    EXPECT_EQ(frame_tests::first_difference(stale, background), "") << "a frame from nothing";
    state.installed = true;
}

TEST_F(FrameDrawerRules, AnotherCanvasOrAForgottenFrameIsDrawnWhole) {
    const host::Rect all{.left = 0, .top = 0, .right = canvas.width, .bottom = canvas.height};
    EXPECT_EQ(frame(canvas), std::vector<host::Rect>{all});
    EXPECT_TRUE(frame(canvas).empty());
    host::Canvas other(canvas.width, canvas.height);
    EXPECT_EQ(frame(other), std::vector<host::Rect>{all});
    EXPECT_EQ(frame_tests::first_difference(other, canvas), "");
    frames.forget();
    EXPECT_EQ(frame(other), std::vector<host::Rect>{all});
    scene.background = host::make_pixel(1, 2, 3);
    EXPECT_EQ(frame(other), std::vector<host::Rect>{all});
}

}  // namespace
