// Watching and steering the software DirectSound from a test or a tool:
// which objects live and with how many references, what a buffer holds and
// where it plays, and losing buffers as another program taking the device
// would. None of these calls is logged.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/dsound.h"
#include "platform/export.h"

namespace platform {

struct SoundBufferState {
    bool playing;
    bool looping;
    bool lost;
    DWORD position;  // the play cursor, in bytes
    DWORD bytes;     // the buffer's size
    ULONG references;
    LONG volume;
    LONG pan;
    DWORD frequency;
};

// Objects not yet destroyed. A device lives on, without references, while
// buffers it made still live.
PLATFORM_EXPORT std::size_t live_sound_devices();
PLATFORM_EXPORT std::size_t live_sound_buffers();

// The references held on a live device or buffer; 0 for anything else.
PLATFORM_EXPORT ULONG sound_references(const void* object);

// Every live buffer, oldest first: how a test reaches the buffers a module made.
PLATFORM_EXPORT std::vector<IDirectSoundBuffer*> live_sound_buffer_list();

PLATFORM_EXPORT SoundBufferState sound_buffer_state(IDirectSoundBuffer* buffer);
PLATFORM_EXPORT std::vector<BYTE> sound_buffer_contents(IDirectSoundBuffer* buffer);

PLATFORM_EXPORT void lose_sound_buffer(IDirectSoundBuffer* buffer);
PLATFORM_EXPORT void lose_all_sound_buffers();

}  // namespace platform
