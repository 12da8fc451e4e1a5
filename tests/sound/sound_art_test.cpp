// The two synthesised WAVE images: their exact layout and formats, the
// click's shape, and the cabin sound's loop without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "art/sounds/loop_signal.h"
#include "sound/wave_resource.h"
#include "tests/sound/wave_image.h"

namespace sound_test {
namespace {

Bytes read_file(const std::string& name) {
    std::ifstream file(std::string(SOUND_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

std::uint32_t u32_at(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::string tag_at(const Bytes& bytes, std::size_t at) {
    return std::string(bytes.begin() + at, bytes.begin() + at + 4);
}

struct Layout {
    const char* file;
    std::size_t file_size;
    std::uint32_t riff_length;
    std::uint16_t bits;
    std::uint32_t rate;
    std::uint32_t data_bytes;
};

std::ostream& operator<<(std::ostream& out, const Layout& row) {
    return out << row.file;
}

class SoundFileLayout : public ::testing::TestWithParam<Layout> {};

// "fmt " (16 bytes), "fact" (4), "data", a pad byte after an odd body.
TEST_P(SoundFileLayout, HasTheChunksFormatAndLengths) {
    const Layout& row = GetParam();
    const Bytes file = read_file(row.file);
    ASSERT_EQ(file.size(), row.file_size);
    EXPECT_EQ(tag_at(file, 0), "RIFF");
    EXPECT_EQ(u32_at(file, 4), row.riff_length);
    EXPECT_EQ(tag_at(file, 8), "WAVE");
    EXPECT_EQ(tag_at(file, 12), "fmt ");
    EXPECT_EQ(u32_at(file, 16), 16u);
    EXPECT_EQ(tag_at(file, 36), "fact");
    EXPECT_EQ(u32_at(file, 40), 4u);
    EXPECT_EQ(u32_at(file, 44), row.data_bytes / (row.bits / 8));
    EXPECT_EQ(tag_at(file, 48), "data");
    EXPECT_EQ(u32_at(file, 52), row.data_bytes);

    const WAVEFORMATEX* format = nullptr;
    const BYTE* samples = nullptr;
    DWORD size = 0;
    ASSERT_TRUE(
        parse_wave_image(file.data(), static_cast<DWORD>(file.size()), &format, &samples, &size));
    EXPECT_EQ(size, row.data_bytes);
    EXPECT_EQ(format->wFormatTag, 1);
    EXPECT_EQ(format->nChannels, 1);
    EXPECT_EQ(format->nSamplesPerSec, row.rate);
    EXPECT_EQ(format->nAvgBytesPerSec, 22050u);
    EXPECT_EQ(format->nBlockAlign, row.bits / 8);
    EXPECT_EQ(format->wBitsPerSample, row.bits);
}

const Layout kLayouts[] = {
    {.file = "WAVE1.wav",
     .file_size = 184,
     .riff_length = 176,
     .bits = 8,
     .rate = 22050,
     .data_bytes = 127},
    {.file = "WAVE2.wav",
     .file_size = 935448,
     .riff_length = 935440,
     .bits = 16,
     .rate = 11025,
     .data_bytes = 935392},
};

INSTANTIATE_TEST_SUITE_P(Sounds, SoundFileLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) {
                             return std::string(info.param.file).substr(0, 5);
                         });

TEST(Click, SnapsAtOnceAndEndsInSilence) {
    const Bytes file = read_file("WAVE1.wav");
    ASSERT_EQ(file.size(), 184u);
    const Bytes samples(file.begin() + 56, file.begin() + 56 + 127);
    EXPECT_EQ(file[183], 0) << "the pad byte";
    const auto swing = [](std::uint8_t s) { return std::abs(int(s) - 128); };
    int opening = 0;
    for (int n = 0; n < 4; ++n) opening = std::max(opening, swing(samples[n]));
    EXPECT_GE(opening, 100) << "the click snaps within its first samples";
    for (int n = 119; n < 127; ++n) EXPECT_EQ(samples[n], 128) << "sample " << n;
}

std::vector<double> cabin_samples() {
    const Bytes file = read_file("WAVE2.wav");
    std::vector<double> samples;
    for (std::size_t at = 56; at + 1 < file.size(); at += 2) {
        samples.push_back(static_cast<std::int16_t>(file[at] | file[at + 1] << 8));
    }
    return samples;
}

// Round the loop, the step from the last sample to the first is no larger
// than the steps within it: no click where it wraps.
TEST(CabinSound, WrapsWithoutAStepLargerThanItsOwn) {
    const std::vector<double> samples = cabin_samples();
    ASSERT_EQ(samples.size(), 467696u);
    double largest_step = 0;
    for (std::size_t n = 1; n < samples.size(); ++n) {
        largest_step = std::max(largest_step, std::abs(samples[n] - samples[n - 1]));
    }
    EXPECT_LE(std::abs(samples.front() - samples.back()), largest_step);
}

// A drone: its energy lies low. For a pure tone of frequency f the ratio of
// the step's to the signal's root mean square is 2 sin(pi f / rate); below
// 0.3 means the sound's weight is under about 530 Hz.
TEST(CabinSound, IsALowDroneAtAModestLevel) {
    const std::vector<double> samples = cabin_samples();
    double level = 0;
    double steps = 0;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        level += samples[n] * samples[n];
        const double step = samples[n] - samples[n == 0 ? samples.size() - 1 : n - 1];
        steps += step * step;
    }
    const double rms = std::sqrt(level / samples.size());
    EXPECT_LT(std::sqrt(steps / samples.size()) / rms, 0.3);
    EXPECT_GT(rms, 1000.0);
    EXPECT_LT(*std::max_element(samples.begin(), samples.end()), 32767 * 0.5);
}

// The parts the loop is built from repeat exactly over it.
TEST(LoopSignal, SinesWithWholeCyclesRepeatOverTheLoop) {
    constexpr std::size_t kLoop = 467696;
    const std::uint64_t cycles = sounds::cycles_near(102.5, kLoop, 11025.0);
    EXPECT_NEAR(cycles * 11025.0 / kLoop, 102.5, 11025.0 / kLoop);
    for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{12345}, kLoop - 1}) {
        EXPECT_EQ(sounds::loop_sine(cycles, n, kLoop, 0.4),
                  sounds::loop_sine(cycles, n + kLoop, kLoop, 0.4));
    }
}

TEST(LoopSignal, CircularFilterLeadsTheLastSampleIntoTheFirst) {
    const std::vector<double> noise = sounds::white_noise(5000, 7);
    const std::vector<double> filtered = sounds::circular_low_pass(noise, 300.0, 11025.0);
    const double keep = std::exp(-2.0 * 3.141592653589793 * 300.0 / 11025.0);
    // The first sample follows from the last exactly as every other from the one before.
    EXPECT_NEAR(filtered[0], keep * filtered.back() + (1 - keep) * noise[0], 1e-12);
    EXPECT_NEAR(filtered[1], keep * filtered[0] + (1 - keep) * noise[1], 1e-12);
}

}  // namespace
}  // namespace sound_test
