// The cabin drone, built from parts that each repeat over the loop:
// - per engine, the propeller's blade beat and the cylinders' firing, each
//   with its harmonics; the two engines a little apart, so they beat
//   against each other as real twins do;
// - a low rumble of the airframe;
// - the slow swell of the whole as the engines drift;
// - the air: noise low-passed round the loop, a deep roar and a thin hiss.
#include "art/sounds/cabin_drone.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "art/sounds/loop_signal.h"

namespace sounds {
namespace {

constexpr double kRate = 11025.0;
constexpr std::size_t kLoop = kCabinSamples;

struct Tone {
    double frequency;  // rounded to a whole number of cycles in the loop
    double level;
    double phase;
};

// Harmonic levels of a propeller's blade beat and of an engine's firing.
constexpr std::array<double, 6> kBladeHarmonics = {1.0, 0.55, 0.35, 0.2, 0.12, 0.08};
constexpr std::array<double, 4> kFiringHarmonics = {0.45, 0.25, 0.12, 0.06};

// Left engine at 2050 rpm, three blades, nine cylinders (firing at rpm / 60 x 9 / 2);
// the right engine 0.7 % faster.
constexpr double kLeftRpm = 2050.0;
constexpr double kRightRpm = kLeftRpm * 1.007;
constexpr double kBlades = 3.0;
constexpr double kFiringPerRevolution = 4.5;
constexpr double kSecondsPerMinute = 60.0;

constexpr Tone kRumble = {.frequency = 24.0, .level = 0.5, .phase = 0.3};
// The swell: two slow drifts of the engines' loudness.
constexpr std::array<Tone, 2> kSwells = {{{.frequency = 0.094, .level = 0.12, .phase = 0.0},
                                          {.frequency = 0.235, .level = 0.07, .phase = 1.1}}};

constexpr double kRoarCutoff = 350.0;
constexpr double kRoarLevel = 1.6;
constexpr double kHissCutoff = 2400.0;
constexpr double kHissLevel = 0.25;
constexpr std::uint32_t kRoarSeed = 1946;
constexpr std::uint32_t kHissSeed = 1952;

constexpr double kPeak = 0.45;  // of full scale, leaving room for the click
constexpr double kFullScale = 32767.0;

void add_tone(std::vector<double>& wave, const Tone& tone) {
    const std::uint64_t cycles = cycles_near(tone.frequency, kLoop, kRate);
    for (std::size_t n = 0; n < kLoop; ++n)
        wave[n] += tone.level * loop_sine(cycles, n, kLoop, tone.phase);
}

template <std::size_t Count>
void add_harmonics(std::vector<double>& wave, double fundamental,
                   const std::array<double, Count>& levels, double phase) {
    for (std::size_t h = 0; h < Count; ++h) {
        add_tone(wave, Tone{.frequency = fundamental * static_cast<double>(h + 1),
                            .level = levels[h],
                            .phase = phase * (h + 1)});
    }
}

void add_engine(std::vector<double>& wave, double rpm, double phase) {
    const double revolutions = rpm / kSecondsPerMinute;
    add_harmonics(wave, revolutions * kBlades, kBladeHarmonics, phase);
    add_harmonics(wave, revolutions * kFiringPerRevolution, kFiringHarmonics, phase + 0.5);
}

void add_air(std::vector<double>& wave) {
    const std::vector<double> roar =
        circular_low_pass(white_noise(kLoop, kRoarSeed), kRoarCutoff, kRate);
    const std::vector<double> hiss =
        circular_low_pass(white_noise(kLoop, kHissSeed), kHissCutoff, kRate);
    for (std::size_t n = 0; n < kLoop; ++n) wave[n] += kRoarLevel * roar[n] + kHissLevel * hiss[n];
}

void apply_swell(std::vector<double>& wave) {
    std::array<std::uint64_t, kSwells.size()> cycles{};
    for (std::size_t i = 0; i < kSwells.size(); ++i)
        cycles[i] = cycles_near(kSwells[i].frequency, kLoop, kRate);
    for (std::size_t n = 0; n < kLoop; ++n) {
        double gain = 1.0;
        for (std::size_t i = 0; i < kSwells.size(); ++i) {
            gain += kSwells[i].level * loop_sine(cycles[i], n, kLoop, kSwells[i].phase);
        }
        wave[n] *= gain;
    }
}

}  // namespace

std::vector<std::uint8_t> cabin_drone_samples() {
    std::vector<double> wave(kLoop, 0.0);
    add_engine(wave, kLeftRpm, 0.0);
    add_engine(wave, kRightRpm, 2.1);
    add_tone(wave, kRumble);
    add_air(wave);
    apply_swell(wave);

    double peak = 0.0;
    for (const double value : wave) peak = std::max(peak, std::abs(value));
    std::vector<std::uint8_t> samples;
    samples.reserve(kLoop * 2);
    for (const double value : wave) {
        const auto sample =
            static_cast<std::int16_t>(std::lround(kFullScale * kPeak * value / peak));
        const auto bits = static_cast<std::uint16_t>(sample);
        samples.push_back(bits & 0xFF);
        samples.push_back(bits >> 8);
    }
    return samples;
}

}  // namespace sounds
