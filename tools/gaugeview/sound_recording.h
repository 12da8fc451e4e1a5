// Recording what the gauges play: the native DirectSound's mix, from the
// moment the sound clock was taken in hand, written as a WAVE file of
// 16-bit stereo at 44100 samples a second.
#pragma once

#include <cstdint>
#include <string>

#include "host/output/output_file.h"

namespace gaugeview {

inline constexpr double kDefaultRecordSeconds = 3.0;
inline constexpr std::uint32_t kRecordRate = 44100;

// The frames `seconds` of recording make. Throws host::Error naming the
// value when it is not finite, gives no sample at all, or is longer than a
// WAVE file can hold.
std::uint64_t recording_frames(double seconds);

// The size of the WAVE file `frames` frames of recording make, in bytes.
std::uint64_t recording_bytes(std::uint64_t frames);

// From now on the sound clock moves only as the recording renders, so the
// sounds a session starts begin at the recording's first sample.
void hold_sound_clock();

// Renders `frames` frames of everything playing, from the current sound
// time, into the output as a WAVE file. The samples are written as they
// are made, a second at a time, so the memory it takes is the same
// whatever the length; when the recording takes longer than a moment and
// standard error is a terminal, how far it has come is shown there.
// Returns whether anything was heard. Throws host::Error when the output
// cannot be written.
bool record_sound(host::OutputFile& output, std::uint64_t frames);

}  // namespace gaugeview
