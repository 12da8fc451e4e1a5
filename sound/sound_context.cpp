// Opening and closing the module's sound context.
#include "sound/sound_context.h"

SoundContext sound_context = {.device = nullptr, .module = nullptr, .table = nullptr};

void open_sound_context(SoundEntry** table, HMODULE module) {
    // Opened again before a close (a second install): the open context is
    // closed first, so none of its device and sound objects is lost.
    if (sound_context.device != nullptr) close_sound_context(sound_context.table);

    sound_context.module = module;
    IDirectSound* device = nullptr;
    if (FAILED(DirectSoundCreate(nullptr, &device, nullptr))) return;
    if (FAILED(device->SetCooperativeLevel(GetActiveWindow(), DSSCL_NORMAL))) {
        device->Release();
        return;
    }
    sound_context.device = device;
    sound_context.table = table;
    if (table == nullptr) return;
    for (SoundEntry** entry = table; *entry != nullptr; ++entry) {
        (*entry)->handle = create_sound_object(device, (*entry)->name, 1);
    }
}

void close_sound_context(SoundEntry** table) {
    if (sound_context.device == nullptr) return;
    if (table != nullptr) {
        for (SoundEntry** entry = table; *entry != nullptr; ++entry) {
            destroy_sound_object((*entry)->handle);
            (*entry)->handle = nullptr;
        }
    }
    sound_context.device->Release();
    sound_context.device = nullptr;
    sound_context.table = nullptr;
}
