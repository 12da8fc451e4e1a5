#include "sound_recording.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "host/host_error.h"
#include "platform/mixer.h"
#include "platform/sound_clock.h"

namespace gaugeview {
namespace {

constexpr std::uint32_t kRate = 44100;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint32_t kFormatBytes = 16;
constexpr std::uint32_t kHeaderBytesAfterRiffLength = 4 + 8 + kFormatBytes + 8;

void put_u16(std::vector<char>& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void put_u32(std::vector<char>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void put_tag(std::vector<char>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(tag[i]);
}

std::vector<char> wave_file(const std::vector<std::int16_t>& samples) {
    const std::uint16_t channels = platform::kMixChannels;
    const std::uint16_t block_align = channels * kBitsPerSample / 8;
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    std::vector<char> out;
    put_tag(out, "RIFF");
    put_u32(out, kHeaderBytesAfterRiffLength + data_bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put_u32(out, kFormatBytes);
    put_u16(out, kFormatPcm);
    put_u16(out, channels);
    put_u32(out, kRate);
    put_u32(out, kRate * block_align);
    put_u16(out, block_align);
    put_u16(out, kBitsPerSample);
    put_tag(out, "data");
    put_u32(out, data_bytes);
    for (const std::int16_t sample : samples) put_u16(out, static_cast<std::uint16_t>(sample));
    return out;
}

}  // namespace

void hold_sound_clock() {
    platform::use_manual_sound_clock();
}

void record_sound(const std::string& path, double seconds) {
    const auto frames = static_cast<std::size_t>(std::llround(seconds * kRate));
    std::vector<std::int16_t> samples(frames * platform::kMixChannels);
    platform::mix_sound(samples.data(), frames, kRate);
    const std::vector<char> bytes = wave_file(samples);
    // Written whole or not at all: to a file beside it, then renamed.
    const std::string partial = path + ".part";
    std::ofstream file(partial, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        throw host::Error("cannot write the recording " + path);
    }
}

}  // namespace gaugeview
