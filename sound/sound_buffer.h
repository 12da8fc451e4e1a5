// DirectSound buffers made from a module's WAVE resources: created, filled
// with the whole sound through one Lock, and restored and refilled.
#pragma once

#include "sound/sound_platform.h"

// The flags of every sound buffer: static, placed in space, with frequency,
// pan and volume controls, and the precise play cursor.
inline constexpr DWORD kSoundBufferFlags = DSBCAPS_STATIC | DSBCAPS_CTRL3D | DSBCAPS_CTRLFREQUENCY |
                                           DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME |
                                           DSBCAPS_GETCURRENTPOSITION2;

// A filled buffer of the named sound of the context's module, with one
// reference for the caller; null when it cannot be made.
IDirectSoundBuffer* create_sound_buffer(IDirectSound* device, LPCSTR name);

// Writes `size` samples into the buffer from its start.
bool fill_sound_buffer(IDirectSoundBuffer* buffer, const BYTE* samples, DWORD size);

// Restores a lost buffer and fills it again from the named resource.
bool reload_sound_buffer(IDirectSoundBuffer* buffer, LPCSTR name);
