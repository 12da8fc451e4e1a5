#include "art/sounds/wave_file.h"

#include <cerrno>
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

}  // namespace

std::vector<std::uint8_t> wave_file(const PcmFormat& format,
                                    const std::vector<std::uint8_t>& samples, FactChunk fact) {
    const auto block_align =
        static_cast<std::uint16_t>(format.channels * format.bits_per_sample / kBitsPerByte);
    const auto data_bytes = static_cast<std::uint32_t>(samples.size());
    const std::uint32_t pad = data_bytes % 2;
    const bool with_fact = fact == FactChunk::kWith;
    const std::uint32_t riff_length = kWaveTagBytes + (kChunkHeaderBytes + kFormatBytes) +
                                      (with_fact ? kChunkHeaderBytes + kFactBytes : 0) +
                                      (kChunkHeaderBytes + data_bytes + pad);

    std::vector<std::uint8_t> out;
    out.reserve(kChunkHeaderBytes + riff_length);
    put_tag(out, "RIFF");
    put_u32(out, riff_length);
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
    put_u32(out, data_bytes);
    for (const std::uint8_t sample : samples) out.push_back(sample);
    if (pad != 0) out.push_back(0);
    return out;
}

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace sounds
