// The sound clock: real time since the platform started, or a manual time
// that moves only in the steps it is given.
#include "platform/sound_clock.h"

namespace platform {
namespace {

using Steady = std::chrono::steady_clock;

bool manual = false;
SoundTime manual_now{0};
// The real clock's reading that corresponds to sound time 0.
Steady::time_point real_origin = Steady::now();

SoundTime real_now() {
    return std::chrono::duration_cast<SoundTime>(Steady::now() - real_origin);
}

}  // namespace

void use_manual_sound_clock() {
    if (manual) return;
    manual_now = real_now();
    manual = true;
}

void use_real_sound_clock() {
    if (!manual) return;
    real_origin = Steady::now() - std::chrono::duration_cast<Steady::duration>(manual_now);
    manual = false;
}

bool sound_clock_is_manual() {
    return manual;
}

void advance_sound_clock(SoundTime step) {
    if (manual && step.count() > 0) manual_now += step;
}

SoundTime sound_clock_now() {
    return manual ? manual_now : real_now();
}

}  // namespace platform
