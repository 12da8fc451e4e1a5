// Every live DirectSound object, by kind, with the controls that read them.
#include <algorithm>

#include "platform/call_log.h"
#include "platform/dsound_control.h"
#include "platform/dsound_private.h"

namespace platform::dsound {
namespace {

// Keeps the live devices and buffers in the order they were registered and turns raw addresses
// back into objects. Lookups compare addresses without following the pointer they are given, so a
// stale or foreign one gives null, zero or an empty result. Device methods, the mixer and the test
// controls all work from these lists.
std::vector<Device*> devices;
std::vector<Buffer*> buffers;
// These count objects named so far, not those alive, and only go up, so a destroyed object's name
// is not handed out again.
unsigned devices_made = 0;
unsigned buffers_made = 0;

template <typename Object>
void remove(std::vector<Object*>& list, Object* object) {
    // The remaining pointers keep their order, which the oldest-first listing relies on. An object
    // not in the list changes nothing.
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

Device* device_from(const void* object) {
    for (Device* device : devices) {
        if (static_cast<const void*>(static_cast<IDirectSound*>(device)) == object) return device;
    }
    return nullptr;
}

// A buffer is reached through either of its two interfaces.
Buffer* buffer_at(const void* object) {
    for (Buffer* buffer : buffers) {
        // The two interfaces sit at different addresses inside one object, so each cast gives its
        // own address to compare.
        if (static_cast<const void*>(static_cast<IDirectSoundBuffer*>(buffer)) == object ||
            static_cast<const void*>(static_cast<IDirectSound3DBuffer*>(buffer)) == object) {
            return buffer;
        }
    }
    return nullptr;
}

}  // namespace

void register_device(Device* device) {
    devices.push_back(device);
}
void unregister_device(Device* device) {
    remove(devices, device);
}
void register_buffer(Buffer* buffer) {
    buffers.push_back(buffer);
}
void unregister_buffer(Buffer* buffer) {
    remove(buffers, buffer);
}
// This is the list itself, not a copy: creating or destroying a buffer while walking it would
// invalidate the iterators.
const std::vector<Buffer*>& live_buffer_list() {
    return buffers;
}
std::string next_device_name() {
    return "device" + std::to_string(++devices_made);
}
std::string next_buffer_name() {
    return "buffer" + std::to_string(++buffers_made);
}

Buffer* buffer_from(IDirectSoundBuffer* iface) {
    if (iface == nullptr) return nullptr;
    for (Buffer* buffer : buffers) {
        if (static_cast<IDirectSoundBuffer*>(buffer) == iface) return buffer;
    }
    return nullptr;
}

}  // namespace platform::dsound

namespace platform {

using dsound::Buffer;
using dsound::Device;

std::string object_name(const void* object) {
    if (const Device* device = dsound::device_from(object)) return device->name();
    if (const Buffer* buffer = dsound::buffer_at(object)) return buffer->name();
    return "";
}

std::size_t live_sound_devices() {
    return dsound::devices.size();
}
std::size_t live_sound_buffers() {
    return dsound::buffers.size();
}

std::vector<IDirectSoundBuffer*> live_sound_buffer_list() {
    // The caller gets a separate list, so it may release buffers while walking it. No references
    // are added.
    return {dsound::buffers.begin(), dsound::buffers.end()};
}

ULONG sound_references(const void* object) {
    if (const Device* device = dsound::device_from(object)) return device->references();
    if (const Buffer* buffer = dsound::buffer_at(object)) return buffer->references();
    return 0;
}

SoundBufferState sound_buffer_state(IDirectSoundBuffer* iface) {
    const Buffer* buffer = dsound::buffer_from(iface);
    if (buffer == nullptr) return SoundBufferState{};
    // The position is worked out for the current clock time without changing the buffer's stored
    // state.
    const Buffer::Playback playback = buffer->playback_at(sound_clock_now());
    // The fraction is dropped so that the position falls on a whole frame: frame 100.75 with
    // 4-byte frames gives byte 400.
    const DWORD frame = static_cast<DWORD>(playback.frame);
    return SoundBufferState{
        .playing = playback.playing,
        .looping = playback.playing && playback.looping,
        .lost = buffer->lost(),
        .position = frame * buffer->memory()->format.nBlockAlign,
        .bytes = buffer->memory()->size,
        .references = buffer->references(),
        .volume = buffer->volume(),
        .pan = buffer->pan(),
        .frequency = buffer->frequency(),
    };
}

std::vector<BYTE> sound_buffer_contents(IDirectSoundBuffer* iface) {
    const Buffer* buffer = dsound::buffer_from(iface);
    if (buffer == nullptr) return {};
    return sample_contents(*buffer->memory());
}

void lose_sound_buffer(IDirectSoundBuffer* iface) {
    if (Buffer* buffer = dsound::buffer_from(iface)) buffer->lose();
}

void lose_all_sound_buffers() {
    // The loop walks the live list, so lose must not add or remove buffers.
    for (Buffer* buffer : dsound::buffers) buffer->lose();
}

}  // namespace platform
