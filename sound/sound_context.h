// The sound context: a module's DirectSound device and the resource handle
// its sounds are found under, from the gauge's install to its kill. Opening
// it makes the device and loads every entry of the module's sound table
// with a one-buffer sound object; closing it destroys them and releases the
// device. Without a device every entry stays empty and the gauge works the
// same in silence.
#pragma once

#include "sound/sound_entry.h"

struct SoundContext {
    IDirectSound* device;  // null while the context is closed
    HMODULE module;        // every resource lookup of the library uses it
    SoundEntry** table;    // the table the open context loaded
};

extern SoundContext sound_context;

void open_sound_context(SoundEntry** table, HMODULE module);
void close_sound_context(SoundEntry** table);
