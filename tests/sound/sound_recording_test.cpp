// gaugeview's recording: the mix of what the gauges play, from the moment
// the clock is held, as a 16-bit stereo WAVE file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "host/gauge/gauge.h"
#include "host/host_error.h"
#include "host/output/output_file.h"
#include "platform/mixer.h"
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

    // Records `seconds` into the file at `path`; true when anything was heard.
    bool record(double seconds) {
        host::OutputFile output(path);
        const bool heard = gaugeview::record_sound(output, gaugeview::recording_frames(seconds));
        output.commit();
        return heard;
    }
};

// The switch clicked on: the click at once, then the cabin sound going on.
TEST_F(SoundRecording, HearsTheClickThenTheLoop) {
    gaugeview::hold_sound_clock();
    {
        const auto gauge = host::Gauge::open(gauge_tests::module_path("cabin_sound"));
        gauge->start();
        gauge->click(14, 23);
        EXPECT_TRUE(record(1.0));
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
        record(kPhaseStep);    // the loop plays on to the next phase
        gauge->click(14, 23);  // off, with its click
        gauge->click(14, 23);  // on again, the click over the loop
        record(0.01);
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
        EXPECT_FALSE(record(0.25));
    }
    const Recording recording = read_recording(path);
    ASSERT_EQ(recording.left.size(), kRate / 4);
    EXPECT_EQ(rms(recording.left, 0, recording.left.size()), 0.0);
}

// Written as it is made, a second at a time: the file holds to the byte
// what one mix of the whole length gives, and a header that says so.
TEST_F(SoundRecording, StreamedInPiecesAsOneMixWouldBe) {
    constexpr double kSeconds = 2.5;
    const auto frames = static_cast<std::size_t>(kSeconds * kRate);
    std::vector<std::int16_t> whole(frames * platform::kMixChannels);
    gaugeview::hold_sound_clock();
    for (const bool streamed : {false, true}) {
        const auto gauge = host::Gauge::open(gauge_tests::module_path("cabin_sound"));
        gauge->start();
        gauge->click(14, 23);
        if (streamed) {
            EXPECT_TRUE(record(kSeconds));
        } else {
            platform::mix_sound(whole.data(), frames, kRate);
        }
        gauge->click(14, 23);
    }
    std::ifstream file(path, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(file)), {});
    ASSERT_EQ(bytes.size(), kHeaderBytes + frames * 4);
    const auto u32 = [&](std::size_t at) {
        return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
               std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24;
    };
    EXPECT_EQ(u32(4), bytes.size() - 8) << "the RIFF length";
    EXPECT_EQ(u32(40), frames * 4) << "the data length";
    EXPECT_EQ(std::memcmp(bytes.data() + kHeaderBytes, whole.data(), frames * 4), 0);
}

// A length is refused before anything is written when it is not finite,
// gives no sample, or is more than a WAVE file's 32-bit lengths can hold.
TEST(RecordingLength, IsCheckedUpFront) {
    EXPECT_EQ(gaugeview::recording_frames(1.0), kRate);
    EXPECT_EQ(gaugeview::recording_frames(1.0 / kRate), 1u);
    EXPECT_EQ(gaugeview::recording_frames(24347.0), 24347u * kRate) << "6 h 45 min fit";
    const struct {
        double seconds;
        const char* message;
    } refused[] = {
        {std::numeric_limits<double>::infinity(), "--seconds inf: not a finite number above zero"},
        {std::nan(""), "--seconds nan: not a finite number above zero"},
        {0.0, "--seconds 0: not a finite number above zero"},
        {1e-9, "--seconds 1e-09: records no sample (one sample is 1/44100 s)"},
        {24348.0,
         "--seconds 24348: longer than a WAVE file holds (at most 24347 s of 44100 Hz "
         "stereo)"},
        {100000.0,
         "--seconds 100000: longer than a WAVE file holds (at most 24347 s of 44100 Hz "
         "stereo)"},
    };
    for (const auto& row : refused) {
        try {
            gaugeview::recording_frames(row.seconds);
            ADD_FAILURE() << row.seconds << " accepted";
        } catch (const host::Error& error) {
            EXPECT_EQ(std::string(error.what()), row.message);
        }
    }
}

}  // namespace
}  // namespace sound_test
