/*
 * The pieces of a seamless loop: sines placed by a whole-cycle count, repeatable noise, and a
 * filter that carries its state past the loop's end. cycles_near turns a wanted frequency into the
 * count that loop_sine takes.
 */
#include "art/sounds/loop_signal.h"

#include <cmath>
#include <numbers>

namespace sounds {

std::uint64_t cycles_near(double frequency, std::size_t loop_samples, double samples_per_second) {
    // For 100.4 Hz in 44100 samples at 22050 per second, 200.8 rounds to 201 cycles, which sound
    // at 100.5 Hz.
    return static_cast<std::uint64_t>(std::llround(frequency * loop_samples / samples_per_second));
}

double loop_sine(std::uint64_t cycles, std::size_t n, std::size_t loop_samples, double phase) {
    // The angle from whole cycles, so sample n + N is sample n exactly.
    const std::uint64_t turn = (cycles * n) % loop_samples;
    return std::sin(2.0 * std::numbers::pi * static_cast<double>(turn) / loop_samples + phase);
}

std::vector<double> white_noise(std::size_t samples, std::uint32_t seed) {
    // A 32-bit linear congruential generator (Numerical Recipes' constants).
    constexpr std::uint32_t kMultiplier = 1664525;
    constexpr std::uint32_t kIncrement = 1013904223;
    constexpr double kScale = 2.0 / 4294967296.0;
    std::vector<double> noise(samples);
    std::uint32_t state = seed;
    for (double& value : noise) {
        // Unsigned overflow wraps at 2^32, which serves as the generator's modulus.
        state = state * kMultiplier + kIncrement;
        // State 0 maps to -1, and the largest state to just under 1.
        value = state * kScale - 1.0;
    }
    return noise;
}

std::vector<double> circular_low_pass(const std::vector<double>& signal, double cutoff,
                                      double samples_per_second) {
    const double keep = std::exp(-2.0 * std::numbers::pi * cutoff / samples_per_second);
    std::vector<double> out(signal.size());
    double state = 0.0;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t n = 0; n < signal.size(); ++n) {
            state = keep * state + (1.0 - keep) * signal[n];
            // The second round overwrites what the first stored.
            out[n] = state;
        }
    }
    return out;
}

}  // namespace sounds
