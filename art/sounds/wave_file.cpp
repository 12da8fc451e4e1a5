/*
 * Lays out a WAVE file in memory and writes it to disk in one go. wave_header builds everything up
 * to the samples, and wave_file appends the samples and any pad byte to it. riff_length_around
 * does the size arithmetic for both the header and the data limit, so the two agree on what the
 * 32-bit RIFF length covers.
 */
#include "art/sounds/wave_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace sounds {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint32_t kFormatBytes = 16;
constexpr std::uint32_t kFactBytes = 4;
constexpr std::uint32_t kChunkHeaderBytes = 8;
constexpr std::uint32_t kWaveTagBytes = 4;
constexpr int kBitsPerByte = 8;

void put_tag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

void put_u16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(value & 0xFF);
    out.push_back(value >> 8);
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back((value >> shift) & 0xFF);
}

// The RIFF length of a file with a "data" body of `data_bytes`.
std::uint32_t riff_length_around(std::uint64_t data_bytes, FactChunk fact) {
    // The count starts after the RIFF tag and the length itself. With 127 data bytes and a "fact"
    // chunk it is 4 + 24 + 12 + (8 + 127 + 1) = 176, in a file of 184 bytes.
    return static_cast<std::uint32_t>(
        kWaveTagBytes + (kChunkHeaderBytes + kFormatBytes) +
        (fact == FactChunk::kWith ? kChunkHeaderBytes + kFactBytes : 0) +
        (kChunkHeaderBytes + data_bytes + data_bytes % 2));
}

}  // namespace

std::uint32_t max_wave_data_bytes(FactChunk fact) {
    const std::uint64_t around = riff_length_around(0, fact);
    // An even count, so that no pad byte is needed.
    return static_cast<std::uint32_t>((std::uint64_t{UINT32_MAX} - around) & ~std::uint64_t{1});
}

std::vector<std::uint8_t> wave_header(const PcmFormat& format, std::uint32_t data_bytes,
                                      FactChunk fact) {
    // Bytes in one frame, a sample for every channel: 2 channels of 16 bits give 4. It must not
    // come to zero, since the "fact" count divides by it.
    const auto block_align =
        static_cast<std::uint16_t>(format.channels * format.bits_per_sample / kBitsPerByte);
    const bool with_fact = fact == FactChunk::kWith;

    std::vector<std::uint8_t> out;
    put_tag(out, "RIFF");
    put_u32(out, riff_length_around(data_bytes, fact));
    put_tag(out, "WAVE");

    put_tag(out, "fmt ");
    put_u32(out, kFormatBytes);
    put_u16(out, kFormatPcm);
    put_u16(out, format.channels);
    put_u32(out, format.samples_per_second);
    put_u32(out, format.samples_per_second * block_align);
    put_u16(out, block_align);
    put_u16(out, format.bits_per_sample);

    if (with_fact) {
        put_tag(out, "fact");
        put_u32(out, kFactBytes);
        put_u32(out, data_bytes / block_align);
    }

    put_tag(out, "data");
    // The pad byte is left out of this length, although the RIFF length includes it.
    put_u32(out, data_bytes);
    return out;
}

std::vector<std::uint8_t> wave_file(const PcmFormat& format,
                                    const std::vector<std::uint8_t>& samples, FactChunk fact) {
    // The length fields hold 32 bits, so the samples must stay within max_wave_data_bytes.
    const auto data_bytes = static_cast<std::uint32_t>(samples.size());
    std::vector<std::uint8_t> out = wave_header(format, data_bytes, fact);
    out.reserve(out.size() + data_bytes + data_bytes % 2);
    for (const std::uint8_t sample : samples) out.push_back(sample);
    if (data_bytes % 2 != 0) out.push_back(0);
    return out;
}

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes the buffered bytes, so a full disk may show only here. The file is closed
    // after a short write too, which releases the handle.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace sounds
