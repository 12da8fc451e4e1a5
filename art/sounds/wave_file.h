// Writing WAVE files laid out as the modules carry them: a 16-byte "fmt "
// chunk (PCM), a 4-byte "fact" chunk (the frame count), then "data", with a
// pad byte after an odd-length body; or, for a plain recording, without the
// "fact" chunk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sounds {

struct PcmFormat {
    std::uint16_t channels;
    std::uint32_t samples_per_second;
    std::uint16_t bits_per_sample;
};

enum class FactChunk { kWith, kWithout };

// The bytes of the file; `samples` are the "data" body as stored.
std::vector<std::uint8_t> wave_file(const PcmFormat& format,
                                    const std::vector<std::uint8_t>& samples,
                                    FactChunk fact = FactChunk::kWith);

// The bytes of the file before its samples, for a "data" body of
// `data_bytes` (no more than max_wave_data_bytes), so that the samples can
// follow as they are made; a body of odd length is followed by a pad byte.
std::vector<std::uint8_t> wave_header(const PcmFormat& format, std::uint32_t data_bytes,
                                      FactChunk fact = FactChunk::kWith);

// The longest "data" body a WAVE file can hold: the RIFF length, a 32-bit
// count, covers every chunk after it, the pad byte included.
std::uint32_t max_wave_data_bytes(FactChunk fact = FactChunk::kWith);

// Writes the file; false (with a message on stderr) when it cannot.
bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace sounds
