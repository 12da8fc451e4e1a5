// The time DirectSound buffers play by. It follows the machine's steady clock,
// or, once a test or a recording asks for it, stands still and moves only
// when told, so a buffer's status and position are exact and repeatable.
#pragma once

#include <chrono>

#include "platform/export.h"

namespace platform {

using SoundTime = std::chrono::nanoseconds;

// From now on time moves only through advance_sound_clock (and the mixer).
PLATFORM_EXPORT void use_manual_sound_clock();
// Back to the machine's clock, continuing from the current time.
PLATFORM_EXPORT void use_real_sound_clock();
PLATFORM_EXPORT bool sound_clock_is_manual();
PLATFORM_EXPORT void advance_sound_clock(SoundTime step);
PLATFORM_EXPORT SoundTime sound_clock_now();

}  // namespace platform
