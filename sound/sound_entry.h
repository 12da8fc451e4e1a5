// Sound entries: a module's named sounds. Each entry names its resource and
// holds its sound object while the module's sound context is open; a sound
// table is a null-terminated array of entries. The entry operations are
// what the gauges call.
#pragma once

#include <cstddef>

#include "sound/sound_object.h"

inline constexpr std::size_t kSoundNameSize = 32;

struct SoundEntry {
    char name[kSoundNameSize];  // also the resource's name
    SoundObject* handle;        // null until the context loads it, and after it closes
};

bool play_sound_entry(SoundEntry* entry, DWORD flags);
bool stop_sound_entry(SoundEntry* entry);

// Set a control on the buffer the entry's object would use next; values
// beyond the control's range are held to it.
void set_sound_entry_pan(SoundEntry* entry, LONG pan);
void set_sound_entry_volume(SoundEntry* entry, LONG volume);
void set_sound_entry_frequency(SoundEntry* entry, DWORD frequency);
