// Recording what the gauges play: the native DirectSound's mix, from the
// moment the sound clock was taken in hand, written as a WAVE file.
#pragma once

#include <string>

namespace gaugeview {

inline constexpr double kDefaultRecordSeconds = 3.0;

// From now on the sound clock moves only as the recording renders, so the
// sounds a session starts begin at the recording's first sample.
void hold_sound_clock();

// Renders `seconds` of everything playing, from the current sound time, as
// 16-bit stereo at 44100 samples per second into a WAVE file; throws
// host::Error when the file cannot be written.
void record_sound(const std::string& path, double seconds);

}  // namespace gaugeview
