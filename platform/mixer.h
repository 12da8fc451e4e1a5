// The mixer: renders what the software DirectSound plays to PCM, so a tool
// can record a gauge's sounds and a test can hear them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/export.h"

namespace platform {

inline constexpr std::uint32_t kMixChannels = 2;

// Renders the next `frames` frames of every playing buffer, from the current
// sound time, as interleaved 16-bit stereo at `rate` frames per second: each
// buffer at its volume, pan and frequency, summed, and passed through a
// limiter: samples below three quarters of full scale come out unchanged,
// louder ones are bent smoothly towards 98 % of full scale, never reaching it. Under the manual
// sound clock it then moves the clock on by the frames' duration, so buffers that end within them
// stop.
PLATFORM_EXPORT void mix_sound(std::int16_t* stereo, std::size_t frames, std::uint32_t rate);

}  // namespace platform
