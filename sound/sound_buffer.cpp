// Sound buffers: one static buffer per sound, its samples copied in once.
#include "sound/sound_buffer.h"

#include <cstring>

#include "sound/sound_context.h"
#include "sound/wave_resource.h"

IDirectSoundBuffer* create_sound_buffer(IDirectSound* device, LPCSTR name) {
    const WAVEFORMATEX* format = nullptr;
    const BYTE* samples = nullptr;
    DWORD size = 0;
    if (!find_wave_resource(sound_context.module, name, &format, &samples, &size)) return nullptr;
    if (device == nullptr) return nullptr;

    // The description in its first, 20-byte form; the platform refuses one
    // without a format or without bytes.
    DSBUFFERDESC1 description = {
        .dwSize = sizeof(DSBUFFERDESC1),
        .dwFlags = kSoundBufferFlags,
        .dwBufferBytes = size,
        .dwReserved = 0,
        .lpwfxFormat = const_cast<WAVEFORMATEX*>(format),
    };
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(device->CreateSoundBuffer(reinterpret_cast<LPCDSBUFFERDESC>(&description), &buffer,
                                         nullptr))) {
        return nullptr;
    }
    if (!fill_sound_buffer(buffer, samples, size)) {
        buffer->Release();
        return nullptr;
    }
    // Only buffers that can be placed in space are kept. The 3D interface
    // serves for nothing else, so its reference goes back at once.
    IDirectSound3DBuffer* placed = nullptr;
    if (buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&placed)) !=
        DS_OK) {
        buffer->Release();
        return nullptr;
    }
    placed->Release();
    return buffer;
}

bool fill_sound_buffer(IDirectSoundBuffer* buffer, const BYTE* samples, DWORD size) {
    if (buffer == nullptr || samples == nullptr || size == 0) return false;
    void* region1 = nullptr;
    DWORD bytes1 = 0;
    void* region2 = nullptr;
    DWORD bytes2 = 0;
    if (FAILED(buffer->Lock(0, size, &region1, &bytes1, &region2, &bytes2, 0))) return false;
    // The regions must add up to no more than the samples there are.
    if (bytes1 > size || bytes2 > size - bytes1) {
        buffer->Unlock(region1, bytes1, region2, bytes2);
        return false;
    }
    std::memcpy(region1, samples, bytes1);
    if (bytes2 != 0) std::memcpy(region2, samples + bytes1, bytes2);
    buffer->Unlock(region1, bytes1, region2, bytes2);
    return true;
}

bool reload_sound_buffer(IDirectSoundBuffer* buffer, LPCSTR name) {
    if (buffer == nullptr) return false;
    const BYTE* samples = nullptr;
    DWORD size = 0;
    if (!find_wave_resource(sound_context.module, name, nullptr, &samples, &size)) return false;
    if (FAILED(buffer->Restore())) return false;
    return fill_sound_buffer(buffer, samples, size);
}
