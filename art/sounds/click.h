// The click of a switch or selector: 127 samples of 8-bit mono at 22050
// samples per second (5.76 ms), the same bytes in both sound modules.
#pragma once

#include <cstdint>
#include <vector>

#include "art/sounds/wave_file.h"

namespace sounds {

inline constexpr PcmFormat kClickFormat = {
    .channels = 1, .samples_per_second = 22050, .bits_per_sample = 8};
inline constexpr std::size_t kClickSamples = 127;

// The samples as stored: unsigned, silence at 128.
std::vector<std::uint8_t> click_samples();

}  // namespace sounds
