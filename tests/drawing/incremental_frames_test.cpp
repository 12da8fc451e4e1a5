// Every module driven through its sequence of states (needles swept across
// their tables, the card turned, icon frames flipped, every click area
// clicked, night and back, the gauge moved, the canvas resized), a frame
// that redraws only what changed drawn after each step and held against the
// whole frame of the same state, to the bit. Natively against the shared
// objects; under Wine the Windows build draws from the real .gau files, and
// its frames must be the native build's to the bit: their digests are held
// against the ones the native build recorded when it was built.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/variables/variable_store.h"
#include "tests/drawing/frame_checks.h"
#include "tests/drawing/frame_sequences.h"
#include "tests/support/deliverables.h"

namespace {

using gauge_tests::Deliverable;

class GaugeFrames : public ::testing::TestWithParam<Deliverable> {
  protected:
    void SetUp() override { host::variables().reset(); }
    void TearDown() override { host::variables().reset(); }
};

TEST_P(GaugeFrames, EqualTheWholeFrameAfterEveryStep) {
    frame_tests::Scene scene = frame_tests::gauge_scene(GetParam().name);
    const std::vector<frame_tests::Step> steps = frame_tests::gauge_steps(scene);
    frame_tests::FrameChecks checks;
    host::FrameDrawer frames;
    host::Canvas canvas;
    frame_tests::run_steps(scene, steps, frames, canvas,
                           [&](int index, const frame_tests::Step& step, const host::Canvas& drawn,
                               const std::vector<host::Rect>& redrawn) {
                               checks.check(scene, index, step, drawn, redrawn);
                           });
    EXPECT_GT(checks.moving_frames(), 1);
}

// The lines of the native build's record that belong to the deliverable.
std::vector<std::string> recorded_digests(const std::string& deliverable) {
    std::ifstream file(FRAME_DIGESTS);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(deliverable + " ", 0) == 0) lines.push_back(line);
    }
    return lines;
}

TEST_P(GaugeFrames, AreTheNativeBuildsFramesToTheBit) {
    const std::vector<std::string> recorded = recorded_digests(GetParam().name);
    ASSERT_FALSE(recorded.empty()) << "no frames of " << GetParam().name << " recorded in "
                                   << FRAME_DIGESTS << " (the native build writes it)";
    const std::vector<std::string> drawn = frame_tests::sequence_digests(GetParam().name);
    ASSERT_EQ(drawn.size(), recorded.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(drawn[i], recorded[i]);
}

INSTANTIATE_TEST_SUITE_P(Modules, GaugeFrames,
                         ::testing::ValuesIn(gauge_tests::built_deliverables().begin(),
                                             gauge_tests::built_deliverables().end()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
