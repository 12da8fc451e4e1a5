/*
 * Makes the film in one loop over its frames: the ticks due are run, the panel is drawn and its
 * picture encoded, then one frame's worth of sound is mixed and encoded. Ticks, pictures and sound
 * are all counted from the frame number, so they stay in step without a look at the wall clock,
 * which serves the encoding time alone.
 */
#include "tools/film/film_maker.h"

#include <chrono>
#include <cmath>
#include <vector>

#include "host/host_error.h"
#include "platform/mixer.h"
#include "platform/sound_clock.h"
#include "tools/run/panel_run.h"

namespace film {
namespace {

constexpr int kSamplesPerFrame = kSampleRate / kFramesPerSecond;
// 48000 / 30 gives 1600 samples a frame; a remainder would let the sound drift from the pictures.
static_assert(kSamplesPerFrame * kFramesPerSecond == kSampleRate);
static_assert(platform::kMixChannels == kSoundChannels);

// Tick n falls at n / 18 s and frame k at k / 30 s: the ticks due by frame k
// are those with 30 n <= 18 k.
bool tick_due(std::uint64_t tick, std::int64_t frame) {
    // Whole numbers keep this exact: tick 1 is not due at frame 1 (30 > 18) but is at frame 2 (30
    // <= 36).
    return static_cast<std::int64_t>(tick) * kFramesPerSecond <= frame * run::kTicksPerSecond;
}

}  // namespace

// Rounded to the nearest frame: 1.01 s is 30.3 frames, so 30.
std::int64_t frames_of(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * kFramesPerSecond));
}

FilmFigures make_film(run::PanelRun& run, double seconds, const FilmLighting& lighting,
                      WebmWriter& writer, const FilmHooks& hooks) {
    const auto started = std::chrono::steady_clock::now();
    platform::use_manual_sound_clock();
    run.start_at_first_values();
    host::Panel& panel = run.panel();

    const std::int64_t frames = frames_of(seconds);
    std::vector<std::int16_t> sound(static_cast<std::size_t>(kSamplesPerFrame) * kSoundChannels);
    for (std::int64_t frame = 0; frame < frames; ++frame) {
        while (tick_due(run.ticks() + 1, frame)) run.tick();
        panel.frame(lighting());
        const host::Canvas& picture = panel.canvas();
        if (hooks.picture) hooks.picture(frame, picture);
        writer.add_frame(picture);
        platform::mix_sound(sound.data(), kSamplesPerFrame, kSampleRate);
        writer.add_sound(sound);
        if (hooks.progress) {
            hooks.progress(static_cast<double>(frame + 1) / kFramesPerSecond,
                           static_cast<double>(frames) / kFramesPerSecond);
        }
    }
    writer.finish();
    return FilmFigures{
        .frames = frames,
        .seconds = static_cast<double>(frames) / kFramesPerSecond,
        .encoding_seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()};
}

}  // namespace film
