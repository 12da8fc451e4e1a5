// A crisp mechanical click: a sharp tick as the contact snaps over, a short
// bright ring of the metal parts dying fast, and a fainter second tick as
// the lever seats; it ends in silence.
#include "art/sounds/click.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace sounds {
namespace {

constexpr double kRate = 22050.0;

struct Ring {
    double frequency;
    double amplitude;
    double phase;
};
constexpr std::array<Ring, 3> kRings = {{{.frequency = 3400.0, .amplitude = 0.55, .phase = 0.0},
                                         {.frequency = 6100.0, .amplitude = 0.35, .phase = 0.7},
                                         {.frequency = 1250.0, .amplitude = 0.25, .phase = 1.9}}};
constexpr double kRingDecaySamples = 18.0;

// The snap: a few samples of alternating push and pull.
constexpr std::array<double, 4> kSnap = {0.0, 0.85, -0.6, 0.3};

constexpr std::size_t kSeatAt = 70;  // the lever seats 3.2 ms after the snap
constexpr double kSeatLevel = 0.3;
constexpr double kSeatDecaySamples = 8.0;

constexpr std::size_t kFadeSamples = 16;  // the last samples fade to silence
constexpr double kPeak = 0.9;
constexpr double kSilence = 128.0;
constexpr double kHalfRange = 127.0;

double ring(std::size_t n, double decay) {
    double sum = 0.0;
    for (const Ring& r : kRings) {
        sum += r.amplitude * std::sin(2.0 * std::numbers::pi * r.frequency * n / kRate + r.phase);
    }
    return std::exp(-static_cast<double>(n) / decay) * sum;
}

}  // namespace

std::vector<std::uint8_t> click_samples() {
    std::vector<double> wave(kClickSamples, 0.0);
    for (std::size_t n = 0; n < kClickSamples; ++n) {
        wave[n] = ring(n, kRingDecaySamples);
        if (n < kSnap.size()) wave[n] += kSnap[n];
        if (n >= kSeatAt) wave[n] += kSeatLevel * ring(n - kSeatAt, kSeatDecaySamples);
    }
    for (std::size_t i = 0; i < kFadeSamples; ++i) {
        const std::size_t n = kClickSamples - kFadeSamples + i;
        const double left = static_cast<double>(kFadeSamples - 1 - i) / (kFadeSamples - 1);
        wave[n] *= 0.5 - 0.5 * std::cos(std::numbers::pi * left);
    }
    double peak = 0.0;
    for (const double value : wave) peak = std::max(peak, std::abs(value));

    std::vector<std::uint8_t> samples(kClickSamples);
    for (std::size_t n = 0; n < kClickSamples; ++n) {
        const double scaled = kSilence + kHalfRange * kPeak * wave[n] / peak;
        samples[n] = static_cast<std::uint8_t>(std::clamp(std::lround(scaled), 0L, 255L));
    }
    return samples;
}

}  // namespace sounds
