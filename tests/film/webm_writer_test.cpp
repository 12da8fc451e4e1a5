// The WebM writer: a film of moving pictures of odd sides, silent for its
// first second and sounding for its second, read back with the decoder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "host/host_error.h"
#include "tools/film/film_reader.h"
#include "tools/film/webm_writer.h"

namespace {

constexpr int kWidth = 101;  // odd sides: the writer pads them
constexpr int kHeight = 57;
constexpr int kFramesPerSecond = 30;
constexpr int kSampleRate = 48000;
constexpr int kSeconds = 2;
// VP9 at the writer's quality keeps these smooth pictures well above this.
constexpr double kLeastPsnr = 30.0;

// A picture that differs from frame to frame: a smooth wave of colour
// moving right, with a bright square moving down over it.
host::Canvas picture(int frame) {
    host::Canvas canvas(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double phase = 2.0 * std::numbers::pi * (x + 3 * frame) / kWidth;
            const auto shade =
                static_cast<std::uint32_t>(std::lround(128.0 + 90.0 * std::sin(phase)));
            canvas.at(x, y) = host::make_pixel(shade, 60 + y, 255 - shade);
        }
    }
    const int top = frame % (kHeight - 10);
    for (int y = top; y < top + 10; ++y) {
        for (int x = 40; x < 50; ++x) canvas.at(x, y) = host::make_pixel(250, 250, 240);
    }
    return canvas;
}

// A file open for writing, closed at the end of the scope.
struct File {
    explicit File(const std::string& path) : stream(std::fopen(path.c_str(), "w+b")) {}
    ~File() {
        if (stream != nullptr) std::fclose(stream);
    }
    std::FILE* stream;
};

class WebmWriterTest : public testing::Test {
  protected:
    void SetUp() override {
        char folder[] = "/tmp/film-test-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(WebmWriterTest, WhatIsWrittenIsReadBack) {
    const std::string path = (folder_ / "film.webm").string();
    {
        File file(path);
        film::WebmWriter writer(file.stream, path,
                                {.width = kWidth,
                                 .height = kHeight,
                                 .frames_per_second = kFramesPerSecond,
                                 .sample_rate = kSampleRate});
        const int samples_per_frame = kSampleRate / kFramesPerSecond;
        std::vector<std::int16_t> sound(samples_per_frame * film::kSoundChannels);
        for (int frame = 0; frame < kSeconds * kFramesPerSecond; ++frame) {
            writer.add_frame(picture(frame));
            for (int i = 0; i < samples_per_frame; ++i) {
                const int n = frame * samples_per_frame + i;
                const double tone =
                    n < kSampleRate
                        ? 0.0
                        : 0.3 * std::sin(2.0 * std::numbers::pi * 440.0 * n / kSampleRate);
                sound[2 * i] = sound[2 * i + 1] = static_cast<std::int16_t>(tone * 32767.0);
            }
            writer.add_sound(sound);
        }
        writer.finish();
    }
    const film::ReadFilm read = film::read_film(path, {0, 29, 59});
    EXPECT_EQ(read.frame_count, kSeconds * kFramesPerSecond);
    EXPECT_NEAR(read.seconds, kSeconds, 0.05);
    EXPECT_EQ(read.frames_per_second, kFramesPerSecond);
    EXPECT_EQ(read.width, kWidth + 1);
    EXPECT_EQ(read.height, kHeight + 1);
    for (const auto& [number, decoded] : read.pictures) {
        EXPECT_GT(film::psnr(picture(static_cast<int>(number)), decoded), kLeastPsnr)
            << "frame " << number;
    }
    ASSERT_EQ(read.pictures.size(), 3u);
    EXPECT_LT(film::psnr(picture(0), read.pictures.at(59)), kLeastPsnr)
        << "the comparison tells different frames apart";

    ASSERT_EQ(read.sample_rate, kSampleRate);
    ASSERT_GE(read.left.size(), static_cast<std::size_t>(kSeconds * kSampleRate));
    const auto rms = [&](std::size_t from, std::size_t to) {
        double sum = 0.0;
        for (std::size_t i = from; i < to; ++i) sum += read.left[i] * read.left[i];
        return std::sqrt(sum / static_cast<double>(to - from));
    };
    // Opus delays its sound a little and smears its onset: leave 50 ms either side.
    const std::size_t margin = kSampleRate / 20;
    EXPECT_LT(rms(0, kSampleRate - margin), 0.001) << "silent first";
    EXPECT_GT(rms(kSampleRate + margin, 2 * kSampleRate - margin), 0.15) << "then the tone";
}

TEST_F(WebmWriterTest, RefusesAPictureOfAnotherSize) {
    const std::string path = (folder_ / "film.webm").string();
    File file(path);
    film::WebmWriter writer(file.stream, path, {.width = kWidth, .height = kHeight});
    EXPECT_THROW(writer.add_frame(host::Canvas(kWidth + 2, kHeight)), host::Error);
}

}  // namespace
