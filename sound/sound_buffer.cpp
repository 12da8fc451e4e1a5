// Sound buffers: one static buffer per sound, its samples copied in once.
#include "sound/sound_buffer.h"

#include <cstring>

#include "sound/sound_context.h"
#include "sound/wave_resource.h"

namespace {

// The most bytes of extension after the format record that DirectSound
// reads (cbSize of them): those of WAVEFORMATEXTENSIBLE.
constexpr DWORD kMaxFormatExtension = 22;

// What the platform is handed as the format: a whole record and room for
// its extension. The platform reads every field of the record whatever
// the length of the "fmt " body, and a body may end with the image.
struct FormatRecord {
    WAVEFORMATEX format;
    BYTE extension[kMaxFormatExtension];
};
static_assert(sizeof(WAVEFORMATEX) == 18, "the record as a \"fmt \" chunk lays it out");
static_assert(sizeof(FormatRecord) == sizeof(WAVEFORMATEX) + kMaxFormatExtension);

// The "fmt " body copied into `record`, the bytes it lacks zero. False for a
// format no buffer can have: no bits per sample (a body of 14 or 15 bytes
// ends before them), or an extension longer than the record holds of the body.
bool copy_format(const WAVEFORMATEX* body, FormatRecord& record) {
    const DWORD body_bytes = wave_format_length(body);
    const DWORD copied = body_bytes < sizeof(record) ? body_bytes : sizeof(record);
    record = {};
    std::memcpy(&record, body, copied);
    if (record.format.wBitsPerSample == 0) return false;
    return record.format.cbSize == 0 || sizeof(WAVEFORMATEX) + record.format.cbSize <= copied;
}

}  // namespace

IDirectSoundBuffer* create_sound_buffer(IDirectSound* device, LPCSTR name) {
    const WAVEFORMATEX* format = nullptr;
    const BYTE* samples = nullptr;
    DWORD size = 0;
    if (!find_wave_resource(sound_context.module, name, &format, &samples, &size)) return nullptr;
    if (device == nullptr) return nullptr;
    FormatRecord record;
    if (format != nullptr && !copy_format(format, record)) return nullptr;

    // The description in its first, 20-byte form; the platform refuses one
    // without a format or without bytes.
    DSBUFFERDESC1 description = {
        .dwSize = sizeof(DSBUFFERDESC1),
        .dwFlags = kSoundBufferFlags,
        .dwBufferBytes = size,
        .dwReserved = 0,
        .lpwfxFormat = format != nullptr ? &record.format : nullptr,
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
