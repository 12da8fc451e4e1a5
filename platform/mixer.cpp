// Mixing: each playing buffer is resampled by linear interpolation at its
// own frequency, scaled by its volume and pan (hundredths of a decibel),
// and added into the output.
#include "platform/mixer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/dsound_private.h"
#include "platform/sound_clock.h"

namespace platform {
namespace {

using dsound::Buffer;

constexpr double kHundredthsOfDecibelPerDecade = 2000.0;  // 20 dB, in hundredths
constexpr double kFullScale16 = 32768.0;
// The limiter: every sample within kLimiterThreshold of full scale passes
// unchanged; louder ones are bent over smoothly (a hyperbolic tangent that
// joins the straight line with the same slope) towards kLimiterCeiling,
// which they approach and never reach, so sounds that add up beyond full
// scale are held below it without the hard edge of clipping.
constexpr double kLimiterThreshold = 0.75;
constexpr double kLimiterCeiling = 0.98;
constexpr double kCentre8 = 128.0;
constexpr double kFullScale8 = 128.0;

double gain_of(LONG hundredths_of_decibel) {
    return std::pow(10.0, hundredths_of_decibel / kHundredthsOfDecibelPerDecade);
}

// One channel's sample of a frame, from -1 to 1.
double sample_at(const dsound::SampleMemory& memory, std::uint64_t frame, unsigned channel) {
    const WAVEFORMATEX& format = memory.format;
    const std::size_t at = frame * format.nBlockAlign + channel * (format.wBitsPerSample / 8);
    if (format.wBitsPerSample == 8) return (memory.bytes[at] - kCentre8) / kFullScale8;
    const auto value = static_cast<std::int16_t>(memory.bytes[at] | (memory.bytes[at + 1] << 8));
    return value / kFullScale16;
}

// Adds one buffer's sound over the frames into the mix.
void add_buffer(const Buffer& buffer, SoundTime start, std::size_t frames, std::uint32_t rate,
                std::vector<double>& mix) {
    const Buffer::Playback playback = buffer.playback_at(start);
    const dsound::SampleMemory& memory = *buffer.memory();
    // Memory not yet written sounds as silence.
    if (!playback.playing || buffer.lost() || !memory.written) return;
    const std::uint64_t frame_count = buffer.frame_count();
    const double step = static_cast<double>(buffer.frequency()) / rate;
    const double gain = gain_of(buffer.volume());
    const double left_gain = gain * (buffer.pan() > 0 ? gain_of(-buffer.pan()) : 1.0);
    const double right_gain = gain * (buffer.pan() < 0 ? gain_of(buffer.pan()) : 1.0);
    const unsigned channels = memory.format.nChannels;

    for (std::size_t i = 0; i < frames; ++i) {
        double position = playback.frame + step * static_cast<double>(i);
        if (playback.looping) {
            position = std::fmod(position, static_cast<double>(frame_count));
        } else if (position >= static_cast<double>(frame_count)) {
            break;
        }
        const auto frame = static_cast<std::uint64_t>(position);
        const double fraction = position - static_cast<double>(frame);
        std::uint64_t next = frame + 1;
        if (next >= frame_count) next = playback.looping ? 0 : frame;
        for (unsigned out = 0; out < kMixChannels; ++out) {
            const unsigned channel = channels == 1 ? 0 : out;
            const double value = sample_at(memory, frame, channel) * (1.0 - fraction) +
                                 sample_at(memory, next, channel) * fraction;
            mix[i * kMixChannels + out] += value * (out == 0 ? left_gain : right_gain);
        }
    }
}

double limited(double sample) {
    const double size = std::abs(sample);
    if (!(size > kLimiterThreshold)) return sample;
    const double headroom = kLimiterCeiling - kLimiterThreshold;
    const double bent =
        kLimiterThreshold + headroom * std::tanh((size - kLimiterThreshold) / headroom);
    return std::copysign(bent, sample);
}

}  // namespace

void mix_sound(std::int16_t* stereo, std::size_t frames, std::uint32_t rate) {
    if (stereo == nullptr || frames == 0 || rate == 0) return;
    const SoundTime start = sound_clock_now();
    std::vector<double> mix(frames * kMixChannels, 0.0);
    for (const Buffer* buffer : dsound::live_buffer_list())
        add_buffer(*buffer, start, frames, rate, mix);
    for (std::size_t i = 0; i < mix.size(); ++i) {
        stereo[i] = static_cast<std::int16_t>(std::round(limited(mix[i]) * kFullScale16));
    }
    const auto duration = std::chrono::duration_cast<SoundTime>(
        std::chrono::duration<double>(static_cast<double>(frames) / rate));
    advance_sound_clock(duration);
}

}  // namespace platform
