/*
 * Builds WAVE images byte by byte for the tests. The small writers append little-endian numbers
 * and tags, riff_image joins chunks behind the RIFF header, and the click and loop builders feed
 * it a format, a frame count and samples. Declared lengths are written as given and are not
 * checked against the bodies, so malformed images can be made on purpose.
 */
#include "tests/sound/wave_image.h"

namespace sound_test {
namespace {

void put_u16(Bytes& bytes, std::uint16_t value) {
    bytes.push_back(value & 0xFF);
    bytes.push_back(value >> 8);
}

void put_u32(Bytes& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back((value >> shift) & 0xFF);
}

void put_tag(Bytes& bytes, const std::string& tag) {
    bytes.insert(bytes.end(), tag.begin(), tag.end());
}

Chunk fact_chunk(std::uint32_t frames) {
    Bytes body;
    put_u32(body, frames);
    return Chunk{.id = "fact", .body = body};
}

}  // namespace

Bytes riff_image(const std::vector<Chunk>& chunks, std::optional<std::uint32_t> riff_length) {
    Bytes chunk_bytes;
    for (const Chunk& chunk : chunks) {
        put_tag(chunk_bytes, chunk.id);
        put_u32(chunk_bytes,
                chunk.declared.value_or(static_cast<std::uint32_t>(chunk.body.size())));
        chunk_bytes.insert(chunk_bytes.end(), chunk.body.begin(), chunk.body.end());
        // Padding follows the real body, not the declared length, and is left out of the chunk's
        // own length: 127 sample bytes declare 127 but occupy 128.
        if (chunk.pad && chunk.body.size() % 2 == 1) chunk_bytes.push_back(0);
    }
    Bytes image;
    put_tag(image, "RIFF");
    // The 4 counts the WAVE tag, which comes after the length field.
    put_u32(image, riff_length.value_or(static_cast<std::uint32_t>(4 + chunk_bytes.size())));
    put_tag(image, "WAVE");
    image.insert(image.end(), chunk_bytes.begin(), chunk_bytes.end());
    return image;
}

Bytes pcm_format(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::size_t size) {
    const std::uint16_t align = channels * bits / 8;
    Bytes body;
    put_u16(body, 1);
    put_u16(body, channels);
    put_u32(body, rate);
    put_u32(body, rate * align);
    put_u16(body, align);
    put_u16(body, bits);
    // The fields above fill 16 bytes, so a smaller size cuts from the end, 14 losing the bit
    // depth, and a larger one adds zeros.
    body.resize(size, 0);
    return body;
}

Bytes ramp(std::size_t size, std::uint8_t start) {
    Bytes bytes(size);
    // Wraps modulo 256. As 7 is odd, no value recurs within 256 bytes.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(start + i * 7);
    return bytes;
}

Bytes click_image(const Bytes& samples) {
    return riff_image({{.id = "fmt ", .body = pcm_format(1, 22050, 8)},
                       fact_chunk(static_cast<std::uint32_t>(samples.size())),
                       {.id = "data", .body = samples}});
}

Bytes loop_image(const Bytes& samples) {
    // Two bytes make one 16-bit mono frame, so 400 sample bytes give a fact count of 200.
    return riff_image({{.id = "fmt ", .body = pcm_format(1, 11025, 16)},
                       fact_chunk(static_cast<std::uint32_t>(samples.size() / 2)),
                       {.id = "data", .body = samples}});
}

}  // namespace sound_test
