// Building RIFF/WAVE images for tests: chunks in any order, any declared
// lengths, with or without pad bytes, so the chunk walk can be shown every
// shape an image can take.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sound_test {

using Bytes = std::vector<std::uint8_t>;

struct Chunk {
    std::string id;  // four characters
    Bytes body;
    std::optional<std::uint32_t> declared;  // a length other than the body's
    bool pad = true;                        // a pad byte after an odd body
};

// "RIFF", the RIFF length (the bytes after it, unless given), "WAVE", the chunks.
Bytes riff_image(const std::vector<Chunk>& chunks, std::optional<std::uint32_t> riff_length = {});

// A PCM "fmt " body of `size` bytes (16 in the shipped images; 13 or 14 to
// probe the walk's minimum).
Bytes pcm_format(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                 std::size_t size = 16);

// Samples that differ from byte to byte, so a misplaced copy shows.
Bytes ramp(std::size_t size, std::uint8_t start = 1);

// Images laid out as the modules' are ("fmt ", "fact", "data"): the click
// in 8-bit mono at 22050 samples per second, the loop in 16-bit mono at 11025.
Bytes click_image(const Bytes& samples);
Bytes loop_image(const Bytes& samples);

}  // namespace sound_test
