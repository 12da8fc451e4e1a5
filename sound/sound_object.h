// Sound objects: one named sound with one or more buffers, so the sound can
// sound more than once at a time. Slot 0 is made from the resource, the
// others are duplicates of it (or made afresh where duplication fails).
// The object is one zero-filled block from the local heap holding its
// header and its slots, and owns one reference on each non-null buffer.
#pragma once

#include <cstdint>

#include "sound/sound_platform.h"

struct SoundObject {
    const BYTE* wave_data;  // the samples in the module's resource image, to refill lost buffers
    DWORD wave_size;
    std::int32_t buffer_count;       // at least 1
    std::int32_t current;            // the slot used last
    IDirectSoundBuffer* buffers[1];  // buffer_count slots: the block runs on past this one
};

SoundObject* create_sound_object(IDirectSound* device, LPCSTR name, std::int32_t count);
void destroy_sound_object(SoundObject* object);

// The buffer to use next: the current one when it is silent, else the next
// slot in turn (cut off and rewound if it sounds); a lost buffer is restored
// and refilled first. Null when there is none to use.
IDirectSoundBuffer* get_free_buffer(SoundObject* object);

// Plays once (flags 0) or, on a one-buffer object only, in a loop (DSBPLAY_LOOPING).
bool play_sound_object(SoundObject* object, DWORD flags);

// Stops every buffer and rewinds it to its start.
bool stop_sound_object(SoundObject* object);
