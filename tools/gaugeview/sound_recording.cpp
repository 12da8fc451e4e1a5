#include "sound_recording.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "art/sounds/wave_file.h"
#include "host/host_error.h"
#include "platform/mixer.h"
#include "platform/sound_clock.h"

namespace gaugeview {
namespace {

constexpr std::uint32_t kRate = 44100;
constexpr std::uint16_t kBitsPerSample = 16;

// A plain 16-bit WAVE file of the mix, its samples stored little-endian.
std::vector<std::uint8_t> wave_file(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> body;
    body.reserve(samples.size() * sizeof(std::int16_t));
    for (const std::int16_t sample : samples) {
        const auto bits = static_cast<std::uint16_t>(sample);
        body.push_back(static_cast<std::uint8_t>(bits & 0xFF));
        body.push_back(static_cast<std::uint8_t>(bits >> 8));
    }
    const sounds::PcmFormat format = {
        .channels = static_cast<std::uint16_t>(platform::kMixChannels),
        .samples_per_second = kRate,
        .bits_per_sample = kBitsPerSample};
    return sounds::wave_file(format, body, sounds::FactChunk::kWithout);
}

}  // namespace

void hold_sound_clock() {
    platform::use_manual_sound_clock();
}

void record_sound(const std::string& path, double seconds) {
    const auto frames = static_cast<std::size_t>(std::llround(seconds * kRate));
    std::vector<std::int16_t> samples(frames * platform::kMixChannels);
    platform::mix_sound(samples.data(), frames, kRate);
    const std::vector<std::uint8_t> bytes = wave_file(samples);
    // Written whole or not at all: to a file beside it, then renamed.
    const std::string partial = path + ".part";
    std::ofstream file(partial, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        throw host::Error("cannot write the recording " + path);
    }
}

}  // namespace gaugeview
