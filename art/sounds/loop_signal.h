// Signals that repeat exactly over a loop of N samples, so a sound built
// from them plays round its loop without a seam: sines with a whole number
// of cycles in the loop, and noise filtered round the loop's circle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sounds {

// The whole number of cycles in the loop nearest to a frequency.
std::uint64_t cycles_near(double frequency, std::size_t loop_samples, double samples_per_second);

// Sample n of a sine with `cycles` whole cycles in the loop, starting at `phase` radians.
double loop_sine(std::uint64_t cycles, std::size_t n, std::size_t loop_samples, double phase);

// White noise from -1 to 1, the same for a seed on every run.
std::vector<double> white_noise(std::size_t samples, std::uint32_t seed);

// One-pole low-pass filtering treating the signal as a circle: the filter
// runs round once to settle, then again to give its output, so the last
// sample leads into the first as every other sample leads into the next.
std::vector<double> circular_low_pass(const std::vector<double>& signal, double cutoff,
                                      double samples_per_second);

}  // namespace sounds
