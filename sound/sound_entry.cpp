// The entry operations: play, stop and the three controls.
#include "sound/sound_entry.h"

namespace {

// The controls' ranges, both ends included: pan and volume in hundredths of
// a decibel, frequency in samples per second.
constexpr LONG kPanLeft = -10000;
constexpr LONG kPanRight = 10000;
constexpr LONG kVolumeSilent = -10000;
constexpr LONG kVolumeFull = 0;
constexpr DWORD kFrequencyLowest = 100;
constexpr DWORD kFrequencyHighest = 100000;

template <typename Value>
Value held_within(Value value, Value lowest, Value highest) {
    if (value > highest) return highest;
    if (value < lowest) return lowest;
    return value;
}

IDirectSoundBuffer* buffer_of(SoundEntry* entry) {
    return entry == nullptr ? nullptr : get_free_buffer(entry->handle);
}

}  // namespace

bool play_sound_entry(SoundEntry* entry, DWORD flags) {
    return entry != nullptr && play_sound_object(entry->handle, flags);
}

bool stop_sound_entry(SoundEntry* entry) {
    return entry != nullptr && stop_sound_object(entry->handle);
}

void set_sound_entry_pan(SoundEntry* entry, LONG pan) {
    if (IDirectSoundBuffer* buffer = buffer_of(entry)) {
        buffer->SetPan(held_within(pan, kPanLeft, kPanRight));
    }
}

void set_sound_entry_volume(SoundEntry* entry, LONG volume) {
    if (IDirectSoundBuffer* buffer = buffer_of(entry)) {
        buffer->SetVolume(held_within(volume, kVolumeSilent, kVolumeFull));
    }
}

void set_sound_entry_frequency(SoundEntry* entry, DWORD frequency) {
    if (IDirectSoundBuffer* buffer = buffer_of(entry)) {
        buffer->SetFrequency(held_within(frequency, kFrequencyLowest, kFrequencyHighest));
    }
}
