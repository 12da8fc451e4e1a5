// Sample memory: allocated without being filled, and filled with silence
// only where the first write leaves gaps.
#include "platform/sample_memory.h"

#include <algorithm>
#include <new>
#include <utility>

namespace platform::dsound {
namespace {

constexpr BYTE kSilence8Bit = 0x80;
constexpr BYTE kSilence16Bit = 0x00;
constexpr WORD kEightBits = 8;

void fill_silence(SampleMemory& memory, DWORD from, DWORD to) {
    if (from >= to) return;
    std::fill(memory.bytes.get() + from, memory.bytes.get() + to, silence_of(memory.format));
}

}  // namespace

std::shared_ptr<SampleMemory> make_sample_memory(const WAVEFORMATEX& format, DWORD size) {
    // Default-initialised: the bytes are left as the heap gives them.
    std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[size]);
    if (bytes == nullptr) return nullptr;
    return std::make_shared<SampleMemory>(
        SampleMemory{.bytes = std::move(bytes), .size = size, .format = format, .written = false});
}

BYTE silence_of(const WAVEFORMATEX& format) {
    return format.wBitsPerSample == kEightBits ? kSilence8Bit : kSilence16Bit;
}

std::vector<BYTE> sample_contents(const SampleMemory& memory) {
    if (!memory.written) return std::vector<BYTE>(memory.size, silence_of(memory.format));
    return std::vector<BYTE>(memory.bytes.get(), memory.bytes.get() + memory.size);
}

void note_written(SampleMemory& memory, ByteRange first, ByteRange second) {
    if (memory.written) return;
    memory.written = true;
    if (first.bytes == 0) std::swap(first, second);
    if (second.bytes == 0) second = ByteRange{.offset = memory.size, .bytes = 0};
    if (second.offset < first.offset) std::swap(first, second);
    // Silence before, between and after the two ranges.
    fill_silence(memory, 0, first.offset);
    fill_silence(memory, first.offset + first.bytes, second.offset);
    fill_silence(memory, second.offset + second.bytes, memory.size);
}

}  // namespace platform::dsound
