// The cabin sound: 467696 samples of 16-bit mono at 11025 samples per
// second (about 42.4 s), the drone of two radial engines and their
// propellers heard from the cabin, with the air rushing past. Every part
// of it repeats exactly over the loop, so it plays round without a seam.
#pragma once

#include <cstdint>
#include <vector>

#include "art/sounds/wave_file.h"

namespace sounds {

inline constexpr PcmFormat kCabinFormat = {
    .channels = 1, .samples_per_second = 11025, .bits_per_sample = 16};
inline constexpr std::size_t kCabinSamples = 467696;

// The samples as stored: 16-bit little-endian, two bytes each.
std::vector<std::uint8_t> cabin_drone_samples();

}  // namespace sounds
