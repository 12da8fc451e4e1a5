// Sound objects: making and destroying them, choosing a buffer, play, stop.
#include "sound/sound_object.h"

#include <cstddef>

#include "sound/sound_buffer.h"
#include "sound/sound_context.h"
#include "sound/wave_resource.h"

// The block's layout: the header's four fields, then the first slot, 16
// bytes in on the 32-bit build; 24 on a 64-bit one, where the samples
// pointer takes 8 and the header is padded to a pointer's alignment.
static_assert(sizeof(void*) != 4 || kSoundSlotsOffset == 16);
static_assert(sizeof(void*) != 8 || kSoundSlotsOffset == 24);

namespace {

// The most slots whose block size the heap can be asked for.
constexpr std::size_t kMaxSlots = (~std::size_t{0} - kSoundSlotsOffset) / kSoundSlotBytes;

// A status query that fails counts as status 0: neither playing nor lost.
DWORD status_of(IDirectSoundBuffer* buffer) {
    DWORD status = 0;
    if (FAILED(buffer->GetStatus(&status))) return 0;
    return status;
}

void stop_and_rewind(IDirectSoundBuffer* buffer) {
    buffer->Stop();
    buffer->SetCurrentPosition(0);
}

}  // namespace

SoundObject* create_sound_object(IDirectSound* device, LPCSTR name, std::int32_t count) {
    const WAVEFORMATEX* format = nullptr;
    const BYTE* samples = nullptr;
    DWORD size = 0;
    if (!find_wave_resource(sound_context.module, name, &format, &samples, &size)) return nullptr;
    if (count < 1) count = 1;
    if (static_cast<std::size_t>(count) > kMaxSlots) return nullptr;

    void* const block = LocalAlloc(LMEM_ZEROINIT, sound_object_bytes(count));
    if (block == nullptr) return nullptr;
    // The header at the start of the block, the slots after it, each null.
    auto* object = new (block)
        SoundObject{.wave_data = samples, .wave_size = size, .buffer_count = count, .current = 0};
    IDirectSoundBuffer** slots =
        new (static_cast<BYTE*>(block) + kSoundSlotsOffset) IDirectSoundBuffer*[count]();

    slots[0] = create_sound_buffer(device, name);
    for (std::int32_t slot = 1; slot < count; ++slot) {
        IDirectSoundBuffer* copy = nullptr;
        if (slots[0] == nullptr || FAILED(device->DuplicateSoundBuffer(slots[0], &copy))) {
            copy = create_sound_buffer(device, name);
        }
        if (copy == nullptr) {
            destroy_sound_object(object);
            return nullptr;
        }
        slots[slot] = copy;
    }
    return object;
}

void destroy_sound_object(SoundObject* object) {
    if (object == nullptr) return;
    IDirectSoundBuffer** slots = sound_object_slots(object);
    for (std::int32_t slot = 0; slot < object->buffer_count; ++slot) {
        if (slots[slot] != nullptr) {
            slots[slot]->Release();
            slots[slot] = nullptr;
        }
    }
    LocalFree(object);
}

IDirectSoundBuffer* get_free_buffer(SoundObject* object) {
    if (object == nullptr) return nullptr;
    IDirectSoundBuffer** slots = sound_object_slots(object);
    IDirectSoundBuffer* buffer = slots[object->current];
    if (buffer == nullptr) return nullptr;
    DWORD status = status_of(buffer);

    if ((status & DSBSTATUS_PLAYING) != 0) {
        if (object->buffer_count <= 1) return nullptr;
        object->current = (object->current + 1) % object->buffer_count;
        buffer = slots[object->current];
        if (buffer == nullptr) return nullptr;
        status = status_of(buffer);
        // The next slot in turn is taken even when it sounds: the oldest copy is cut off.
        if ((status & DSBSTATUS_PLAYING) != 0) stop_and_rewind(buffer);
    }
    if ((status & DSBSTATUS_BUFFERLOST) != 0) {
        if (FAILED(buffer->Restore())) return nullptr;
        if (!fill_sound_buffer(buffer, object->wave_data, object->wave_size)) return nullptr;
    }
    return buffer;
}

bool play_sound_object(SoundObject* object, DWORD flags) {
    if (object == nullptr) return false;
    // A loop is allowed only on a one-buffer object.
    if ((flags & DSBPLAY_LOOPING) != 0 && object->buffer_count != 1) return false;
    IDirectSoundBuffer* buffer = get_free_buffer(object);
    if (buffer == nullptr) return false;
    return SUCCEEDED(buffer->Play(0, 0, flags));
}

bool stop_sound_object(SoundObject* object) {
    if (object == nullptr) return false;
    IDirectSoundBuffer** slots = sound_object_slots(object);
    for (std::int32_t slot = 0; slot < object->buffer_count; ++slot) {
        if (slots[slot] != nullptr) stop_and_rewind(slots[slot]);
    }
    return true;
}
