// The RIFF chunk walk and the resource lookup around it.
#include "sound/wave_resource.h"

#include <cstdint>

namespace {

constexpr std::uint64_t kRiffLengthField = 4;   // the RIFF length at offset 4
constexpr std::uint64_t kRiffHeaderBytes = 8;   // "RIFF" and its length
constexpr std::uint64_t kWaveTagField = 8;      // "WAVE" at offset 8
constexpr std::uint64_t kFirstChunk = 12;       // chunks start after "WAVE"
constexpr std::uint64_t kChunkHeaderBytes = 8;  // identifier and body length
constexpr std::uint64_t kChunkLengthField = 4;  // the body length after the identifier
constexpr DWORD kMinFormatBytes = 14;           // up to the block alignment
constexpr std::uint64_t kUnknownImageSize = ~std::uint64_t{0};

// Chunk identifiers compare as four exact bytes.
bool tag_is(const BYTE* at, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        if (at[i] != static_cast<BYTE>(tag[i])) return false;
    }
    return true;
}

DWORD read_u32(const BYTE* at) {
    return static_cast<DWORD>(at[0]) | static_cast<DWORD>(at[1]) << 8 |
           static_cast<DWORD>(at[2]) << 16 | static_cast<DWORD>(at[3]) << 24;
}

// A chunk's body is followed by a pad byte when its length is odd.
std::uint64_t padded(DWORD length) {
    return (std::uint64_t{length} + 1) & ~std::uint64_t{1};
}

// The walk itself. Offsets are 64-bit, so no length can wrap them.
bool walk_chunks(const BYTE* image, std::uint64_t image_size, const WAVEFORMATEX** format,
                 const BYTE** samples, DWORD* size) {
    if (format != nullptr) *format = nullptr;
    if (samples != nullptr) *samples = nullptr;
    if (size != nullptr) *size = 0;
    if (image == nullptr || image_size < kFirstChunk) return false;
    if (!tag_is(image, "RIFF") || !tag_is(image + kWaveTagField, "WAVE")) return false;

    const std::uint64_t end = kRiffHeaderBytes + read_u32(image + kRiffLengthField);
    std::uint64_t cursor = kFirstChunk;
    while (cursor < end) {
        if (cursor + kChunkHeaderBytes > image_size) return false;
        const BYTE* chunk = image + cursor;
        const DWORD length = read_u32(chunk + kChunkLengthField);
        const std::uint64_t body = cursor + kChunkHeaderBytes;
        const bool body_inside = body + length <= image_size;

        const bool samples_missing = samples != nullptr && *samples == nullptr;
        const bool size_missing = size != nullptr && *size == 0;
        if (tag_is(chunk, "fmt ") && format != nullptr && *format == nullptr) {
            if (length < kMinFormatBytes || !body_inside) return false;
            *format = reinterpret_cast<const WAVEFORMATEX*>(image + body);
            if (!samples_missing && !size_missing) return true;
        } else if (tag_is(chunk, "data") && (samples_missing || size_missing)) {
            if (!body_inside) return false;
            if (samples != nullptr) *samples = image + body;
            if (size != nullptr) *size = length;
            if (format == nullptr || *format != nullptr) return true;
        }
        cursor = body + padded(length);
    }
    return false;
}

}  // namespace

bool parse_wave_image(const void* image, DWORD image_size, const WAVEFORMATEX** format,
                      const BYTE** samples, DWORD* size) {
    return walk_chunks(static_cast<const BYTE*>(image), image_size, format, samples, size);
}

bool parse_wave_image(const void* image, const WAVEFORMATEX** format, const BYTE** samples,
                      DWORD* size) {
    return walk_chunks(static_cast<const BYTE*>(image), kUnknownImageSize, format, samples, size);
}

DWORD wave_format_length(const WAVEFORMATEX* format) {
    return read_u32(reinterpret_cast<const BYTE*>(format) - kChunkHeaderBytes + kChunkLengthField);
}

bool find_wave_resource(HMODULE module, LPCSTR name, const WAVEFORMATEX** format,
                        const BYTE** samples, DWORD* size) {
    if (format != nullptr) *format = nullptr;
    if (samples != nullptr) *samples = nullptr;
    if (size != nullptr) *size = 0;

    HRSRC resource = FindResourceA(module, name, RT_RCDATA);
    if (resource == nullptr) return false;
    if (HGLOBAL loaded = LoadResource(module, resource)) {
        if (const void* image = LockResource(loaded)) {
            // The parse's verdict is not wanted: the outputs say what was found.
            parse_wave_image(image, SizeofResource(module, resource), format, samples, size);
        }
    }
    return true;
}
