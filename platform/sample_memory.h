// The sample memory of a software DirectSound buffer, shared by the buffer
// and its duplicates.
//
// It is handed out as it comes from the heap, unwritten, as a sound card's
// memory would be: whoever makes a buffer writes its samples through Lock
// and Unlock before playing it, so filling it first would only be a second
// pass over every byte. What has not been written is never heard or shown,
// though: until the first Unlock the memory sounds and reads as silence, and
// that first Unlock fills with silence whatever its regions did not cover.
// Restoring a lost buffer returns its memory to the unwritten state.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/dsound.h"

namespace platform::dsound {

struct SampleMemory {
    std::unique_ptr<BYTE[]> bytes;  // `size` bytes, unwritten when made
    DWORD size;
    WAVEFORMATEX format;
    bool written;  // an Unlock has written it since it was made or restored
};

// Memory for `size` bytes of samples in the format; null when the heap has none.
std::shared_ptr<SampleMemory> make_sample_memory(const WAVEFORMATEX& format, DWORD size);

// A byte of silence: the middle of the range for 8-bit samples, 0 for 16-bit.
BYTE silence_of(const WAVEFORMATEX& format);

// The bytes as they sound: silence throughout while nothing has been written.
std::vector<BYTE> sample_contents(const SampleMemory& memory);

// Bytes [offset, offset + bytes) of the memory.
struct ByteRange {
    DWORD offset;
    DWORD bytes;
};

// An Unlock wrote these two ranges (either may be empty). The first write
// since the memory was made or restored fills every other byte with silence.
void note_written(SampleMemory& memory, ByteRange first, ByteRange second);

}  // namespace platform::dsound
