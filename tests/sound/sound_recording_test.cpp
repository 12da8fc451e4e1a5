// gaugeview's recording: the mix of what the gauges play, from the moment
// the clock is held, as a 16-bit stereo WAVE file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "host/gauge/gauge.h"
#include "tests/sound/sound_fixture.h"
#include "tests/support/deliverables.h"
#include "tools/gaugeview/sound_recording.h"

namespace sound_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kHeaderBytes = 44;
constexpr std::uint32_t kRate = 44100;

struct Recording {
    std::vector<std::int16_t> left;
    Bytes header;
};

Recording read_recording(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(file)), {});
    Recording recording;
    recording.header.assign(bytes.begin(), bytes.begin() + std::min(bytes.size(), kHeaderBytes));
    for (std::size_t at = kHeaderBytes; at + 3 < bytes.size(); at += 4) {
        recording.left.push_back(static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8));
    }
    return recording;
}

int peak(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    int largest = 0;
    for (std::size_t i = from; i < to; ++i) largest = std::max(largest, std::abs(int(samples[i])));
    return largest;
}

double rms(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(to - from));
}

class SoundRecording : public SoundTest {
  protected:
    const std::string path = ::testing::TempDir() + "cabin_sound_recording.wav";
    void TearDown() override {
        std::remove(path.c_str());
        SoundTest::TearDown();
    }
};

// The switch clicked on: the click at once, then the cabin sound going on.
TEST_F(SoundRecording, HearsTheClickThenTheLoop) {
    gaugeview::hold_sound_clock();
    {
        const auto gauge = host::Gauge::open(gauge_tests::module_path("cabin_sound"));
        gauge->start();
        gauge->click(14, 23);
        gaugeview::record_sound(path, 1.0);
    }
    const Recording recording = read_recording(path);
    ASSERT_EQ(recording.left.size(), kRate);
    const Bytes riff = {'R', 'I', 'F', 'F'};
    EXPECT_TRUE(std::equal(riff.begin(), riff.end(), recording.header.begin()));
    EXPECT_EQ(recording.header[22], 2) << "stereo";
    EXPECT_EQ(recording.header[34], 16) << "16 bits";
    // The click: its snap in the first 5.76 ms stands far above the loop alone.
    const std::size_t click_end = kRate * 127 / 22050;
    EXPECT_GT(peak(recording.left, 0, click_end), 2 * peak(recording.left, click_end, kRate));
    EXPECT_GT(rms(recording.left, kRate / 2, kRate), 500.0) << "the loop goes on";
}

// The click over the loop, clicked at every phase of the loop's first
// tenth of a second: the mix never reaches full scale.
TEST_F(SoundRecording, AClickOverTheLoopNeverClips) {
    constexpr int kFullScale = 32767;
    constexpr int kPhases = 40;
    constexpr double kPhaseStep = 0.0025;  // seconds
    gaugeview::hold_sound_clock();
    const auto gauge = host::Gauge::open(gauge_tests::module_path("cabin_sound"));
    gauge->start();
    gauge->click(14, 23);  // on: the click, then the loop
    int loudest = 0;
    for (int phase = 0; phase < kPhases; ++phase) {
        gaugeview::record_sound(path, kPhaseStep);  // the loop plays on to the next phase
        gauge->click(14, 23);                       // off, with its click
        gauge->click(14, 23);                       // on again, the click over the loop
        gaugeview::record_sound(path, 0.01);
        const Recording recording = read_recording(path);
        loudest = std::max(loudest, peak(recording.left, 0, recording.left.size()));
    }
    EXPECT_LT(loudest, kFullScale);
    EXPECT_GT(loudest, 16384) << "the click over the loop is loud";
}

TEST_F(SoundRecording, IsSilentWhenNothingPlays) {
    gaugeview::hold_sound_clock();
    {
        const auto gauge = host::Gauge::open(gauge_tests::module_path("cabin_sound"));
        gauge->start();
        gaugeview::record_sound(path, 0.25);
    }
    const Recording recording = read_recording(path);
    ASSERT_EQ(recording.left.size(), kRate / 4);
    EXPECT_EQ(rms(recording.left, 0, recording.left.size()), 0.0);
}

}  // namespace
}  // namespace sound_test
