// The RIFF chunk walk, fed any bytes as a WAVE resource: first the walk
// alone with every choice of wanted outputs, then the whole way a sound
// module takes, the resource found by name in a module's resources and
// loaded into a sound buffer by the sound context, played, stopped and
// closed. What the walk hands out lies inside the image; a walk that
// succeeds has set every wanted pointer (the size may be 0: the walk ends
// at the first usable "data" chunk, even an empty one, and buffer creation
// refuses it); the context gives back every buffer, device and heap block
// it took.
#include <cstddef>
#include <cstdint>

#include "fuzz/targets/fuzz_check.h"
#include "platform/call_log.h"
#include "platform/dsound_control.h"
#include "platform/local_heap.h"
#include "platform/native_resources.h"
#include "sound/sound_context.h"
#include "sound/wave_resource.h"

namespace {

constexpr std::size_t kMinFormatBytes = 14;
constexpr int kOutputChoices = 8;  // format, samples, size: each wanted or not

bool inside(const void* pointer, std::size_t bytes, const std::uint8_t* data, std::size_t size) {
    const auto* at = static_cast<const std::uint8_t*>(pointer);
    return at >= data && bytes <= size && at <= data + size - bytes;
}

void walk_alone(const std::uint8_t* data, std::size_t size) {
    for (int choice = 0; choice < kOutputChoices; ++choice) {
        const WAVEFORMATEX* format = nullptr;
        const BYTE* samples = nullptr;
        DWORD length = 0;
        const bool wants_format = (choice & 1) != 0;
        const bool wants_samples = (choice & 2) != 0;
        const bool wants_length = (choice & 4) != 0;
        const bool found =
            parse_wave_image(data, static_cast<DWORD>(size), wants_format ? &format : nullptr,
                             wants_samples ? &samples : nullptr, wants_length ? &length : nullptr);
        if (format != nullptr) FUZZ_CHECK(inside(format, kMinFormatBytes, data, size));
        if (samples != nullptr) FUZZ_CHECK(inside(samples, wants_length ? length : 0, data, size));
        if (found) {
            FUZZ_CHECK(!wants_format || format != nullptr);
            FUZZ_CHECK(!wants_samples || samples != nullptr);
        }
    }
}

// The bytes as the "WAVE1" resource of a module, through the sound context.
void play_as_module(const std::uint8_t* data, std::size_t size) {
    const NativeResource resource = {.type = 10,
                                     .id = 0,
                                     .name = "WAVE1",
                                     .data = data,
                                     .size = static_cast<std::uint32_t>(size)};
    const NativeResourceDirectory resources = {
        .magic = kNativeResourceMagic, .count = 1, .entries = &resource};
    SoundEntry entry = {.name = "Wave1", .handle = nullptr};
    SoundEntry* table[] = {&entry, nullptr};
    const std::size_t blocks = platform::local_blocks_in_use();

    open_sound_context(table, const_cast<NativeResourceDirectory*>(&resources));
    play_sound_entry(&entry, 0);
    play_sound_entry(&entry, DSBPLAY_LOOPING);
    stop_sound_entry(&entry);
    close_sound_context(table);

    FUZZ_CHECK(entry.handle == nullptr);
    FUZZ_CHECK(platform::live_sound_buffers() == 0);
    FUZZ_CHECK(platform::live_sound_devices() == 0);
    FUZZ_CHECK(platform::local_blocks_in_use() == blocks);
    platform::clear_call_log();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    walk_alone(data, size);
    play_as_module(data, size);
    return 0;
}
