// Sound objects: one named sound with one or more buffers, so the sound can
// sound more than once at a time. Slot 0 is made from the resource, the
// others are duplicates of it (or made afresh where duplication fails).
// The object is one zero-filled block from the local heap: the header below,
// then its slots, and it owns one reference on each non-null buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "sound/sound_platform.h"

// The header at the start of the block. The slots are not a member: they
// follow the header in the same block, as many as `buffer_count` says, and
// are reached only through sound_object_slots().
struct SoundObject {
    const BYTE* wave_data;  // the samples in the module's resource image, to refill lost buffers
    DWORD wave_size;
    std::int32_t buffer_count;  // at least 1
    std::int32_t current;       // the slot used last
};

// Where the slots start in the block: right after the header, at a
// pointer's alignment.
inline constexpr std::size_t kSoundSlotsOffset =
    (sizeof(SoundObject) + alignof(IDirectSoundBuffer*) - 1) / alignof(IDirectSoundBuffer*) *
    alignof(IDirectSoundBuffer*);
inline constexpr std::size_t kSoundSlotBytes = sizeof(IDirectSoundBuffer*);

// The size of the block of an object with `count` slots.
constexpr std::size_t sound_object_bytes(std::size_t count) {
    return kSoundSlotsOffset + count * kSoundSlotBytes;
}

// The object's slots, an array of `buffer_count` pointers that
// create_sound_object makes after the header; their address is computed
// from the block's.
inline IDirectSoundBuffer** sound_object_slots(SoundObject* object) {
    BYTE* const block = reinterpret_cast<BYTE*>(object);
    return std::launder(reinterpret_cast<IDirectSoundBuffer**>(block + kSoundSlotsOffset));
}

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
