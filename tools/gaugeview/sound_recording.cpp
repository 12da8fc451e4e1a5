/*
 * Renders the mixer's output into a WAVE file without waiting for real time. A length in seconds
 * is first checked and turned into a whole number of frames, which then gives both the file size
 * and the loop count of the recording. The sound clock has to be held before the sounds start, or
 * they would not line up with the first sample.
 */
#include "tools/gaugeview/sound_recording.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <vector>

#include "art/sounds/wave_file.h"
#include "host/host_error.h"
#include "platform/mixer.h"
#include "platform/sound_clock.h"
#include "tools/gaugeview/progress.h"

namespace gaugeview {
namespace {

constexpr std::uint16_t kBitsPerSample = 16;
// With two channels, 2 * 16 / 8 makes 4 bytes a frame.
constexpr std::uint32_t kFrameBytes = platform::kMixChannels * kBitsPerSample / 8;
// Rendered and written a second at a time.
constexpr std::uint64_t kFramesAWrite = kRecordRate;

constexpr sounds::PcmFormat kFormat = {
    .channels = static_cast<std::uint16_t>(platform::kMixChannels),
    .samples_per_second = kRecordRate,
    .bits_per_sample = kBitsPerSample};

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

void write_bytes(host::OutputFile& output, const void* bytes, std::size_t count) {
    if (std::fwrite(bytes, 1, count, output.stream()) != count) {
        throw host::Error(output.path() + ": cannot be written: " + host::file_error_text(errno));
    }
}

}  // namespace

std::uint64_t recording_frames(double seconds) {
    const std::string given = "--seconds " + number(seconds);
    // Tested first, as NaN would slip through the comparison with the maximum below.
    if (!std::isfinite(seconds) || seconds <= 0.0) {
        throw host::Error(given + ": not a finite number above zero");
    }
    const std::uint64_t max_frames =
        sounds::max_wave_data_bytes(sounds::FactChunk::kWithout) / kFrameBytes;
    const double max_seconds = static_cast<double>(max_frames) / kRecordRate;
    if (seconds > max_seconds) {
        throw host::Error(given + ": longer than a WAVE file holds (at most " +
                          std::to_string(static_cast<long long>(max_seconds)) + " s of " +
                          std::to_string(kRecordRate) + " Hz stereo)");
    }
    // Rounds to the nearest frame: 0.00001 s is 0.441 of a frame and becomes 0, which is refused,
    // while 0.00002 s is 0.882 and becomes 1. The limit above keeps the product within range.
    const auto frames = static_cast<std::uint64_t>(std::llround(seconds * kRecordRate));
    if (frames == 0) {
        throw host::Error(given + ": records no sample (one sample is 1/" +
                          std::to_string(kRecordRate) + " s)");
    }
    return frames;
}

std::uint64_t recording_bytes(std::uint64_t frames) {
    const std::uint64_t data = frames * kFrameBytes;
    // This header is built only to measure its length, so its data size can be 0.
    return sounds::wave_header(kFormat, 0, sounds::FactChunk::kWithout).size() + data;
}

void hold_sound_clock() {
    platform::use_manual_sound_clock();
}

bool record_sound(host::OutputFile& output, std::uint64_t frames) {
    // The header states the final size before any sample exists, so exactly this many frames must
    // follow. The cast to 32 bits holds for counts that recording_frames has let through.
    const std::vector<std::uint8_t> header = sounds::wave_header(
        kFormat, static_cast<std::uint32_t>(frames * kFrameBytes), sounds::FactChunk::kWithout);
    write_bytes(output, header.data(), header.size());

    // Little-endian 16-bit samples, as the machine holds them.
    static_assert(std::endian::native == std::endian::little);
    std::vector<std::int16_t> samples(kFramesAWrite * platform::kMixChannels);
    bool heard = false;
    Progress progress("recording", static_cast<double>(frames) / kRecordRate);
    for (std::uint64_t done = 0; done < frames;) {
        // The last piece may be shorter: 66150 frames are written as 44100 and then 22050.
        const std::uint64_t now = std::min(kFramesAWrite, frames - done);
        platform::mix_sound(samples.data(), now, kRecordRate);
        const std::size_t count = now * platform::kMixChannels;
        // Scanning stops at the first sample that is not zero, and later pieces are not searched
        // again.
        for (std::size_t i = 0; i < count && !heard; ++i) heard = samples[i] != 0;
        write_bytes(output, samples.data(), count * sizeof(std::int16_t));
        done += now;
        progress.update(static_cast<double>(done) / kRecordRate);
    }
    return heard;
}

}  // namespace gaugeview
