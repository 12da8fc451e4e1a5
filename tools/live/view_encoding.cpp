/*
 * Packs the changed rectangles of a frame into one binary message and unpacks it again.
 * encode_frame gathers the pixels as red, green and blue bytes, compresses them when that pays,
 * and writes a header, the rectangles and then the pixels. decode_frame checks every length
 * against the message before relying on it, and apply_frame paints the result over a canvas.
 * Writer and reader share the field order, so a change to one needs the same change in the other.
 */
#include "tools/live/view_encoding.h"

#include <zlib.h>

namespace live {
namespace {

// Below this many pixel bytes compression is not tried, and it is kept only
// when it saves at least a tenth.
constexpr std::size_t kCompressFrom = 1024;
constexpr std::size_t kKeepCompressedBelowTenths = 9;
constexpr int kCompressionLevel = 1;

// Low byte first, whatever the machine's own order; higher bits than 16 are dropped.
void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The caller makes sure that the bytes read lie within the message.
std::uint32_t get16(std::span<const std::uint8_t> in, std::size_t at) {
    return in[at] | (in[at + 1] << 8);
}

std::uint32_t get32(std::span<const std::uint8_t> in, std::size_t at) {
    return get16(in, at) | (get16(in, at + 2) << 16);
}

// The width is widened before multiplying, so the product is not worked out in int.
std::size_t pixel_bytes_of(const std::vector<TileRect>& rectangles) {
    std::size_t bytes = 0;
    for (const TileRect& r : rectangles) {
        bytes += static_cast<std::size_t>(r.width) * r.height * kBytesPerSentPixel;
    }
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> encode_frame(const host::Canvas& frame, std::uint32_t frame_number,
                                       const std::vector<TileRect>& rectangles) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(pixel_bytes_of(rectangles));
    // Rectangle by rectangle, each line by line from the left; apply_frame walks in the same
    // order, as nothing in the message marks where one rectangle's pixels end.
    for (const TileRect& r : rectangles) {
        for (int y = r.y; y < r.y + r.height; ++y) {
            for (int x = r.x; x < r.x + r.width; ++x) {
                const host::Pixel p = frame.at(x, y);
                pixels.push_back(static_cast<std::uint8_t>(host::red_of(p)));
                pixels.push_back(static_cast<std::uint8_t>(host::green_of(p)));
                pixels.push_back(static_cast<std::uint8_t>(host::blue_of(p)));
            }
        }
    }

    std::vector<std::uint8_t> compressed;
    // A single full tile is 16 * 16 * 3 = 768 bytes and goes raw; two make 1536 and are tried.
    if (pixels.size() >= kCompressFrom) {
        uLongf size = compressBound(static_cast<uLong>(pixels.size()));
        compressed.resize(size);
        // size goes in as the room available and comes back as the bytes written. Of 3000 pixel
        // bytes, a result of 2699 is kept and one of 2700 is not.
        if (compress2(compressed.data(), &size, pixels.data(), static_cast<uLong>(pixels.size()),
                      kCompressionLevel) == Z_OK &&
            size * 10 < pixels.size() * kKeepCompressedBelowTenths) {
            compressed.resize(size);
        } else {
            compressed.clear();
        }
    }
    // Empty stands for raw, whether compression was not tried, failed or saved too little.
    const bool zlib = !compressed.empty();

    std::vector<std::uint8_t> message;
    message.reserve(kFrameHeaderBytes + rectangles.size() * kRectangleBytes +
                    (zlib ? compressed.size() : pixels.size()));
    message.push_back(kFrameMessage);
    message.push_back(static_cast<std::uint8_t>(zlib ? PixelEncoding::zlib : PixelEncoding::raw));
    // Two zero bytes that bring the frame number to offset 4, where decode_frame reads it.
    put16(message, 0);
    put32(message, frame_number);
    put16(message, static_cast<std::uint32_t>(frame.width));
    put16(message, static_cast<std::uint32_t>(frame.height));
    put32(message, static_cast<std::uint32_t>(rectangles.size()));
    // The length before compression, from which the reader sizes its buffer.
    put32(message, static_cast<std::uint32_t>(pixels.size()));
    for (const TileRect& r : rectangles) {
        put16(message, static_cast<std::uint32_t>(r.x));
        put16(message, static_cast<std::uint32_t>(r.y));
        put16(message, static_cast<std::uint32_t>(r.width));
        put16(message, static_cast<std::uint32_t>(r.height));
    }
    const std::vector<std::uint8_t>& payload = zlib ? compressed : pixels;
    message.insert(message.end(), payload.begin(), payload.end());
    return message;
}

std::optional<DecodedFrame> decode_frame(std::span<const std::uint8_t> message) {
    // The size is tested first, so that the header fields can be read without further checks.
    if (message.size() < kFrameHeaderBytes || message[0] != kFrameMessage || message[1] > 1) {
        return std::nullopt;
    }
    DecodedFrame frame;
    frame.encoding = static_cast<PixelEncoding>(message[1]);
    frame.frame_number = get32(message, 4);
    frame.width = static_cast<int>(get16(message, 8));
    frame.height = static_cast<int>(get16(message, 10));
    const std::size_t count = get32(message, 12);
    const std::size_t pixel_bytes = get32(message, 16);
    // Dividing the bytes left, rather than multiplying a count that came with the message, cannot
    // overflow, and it keeps each rectangle read below inside the message.
    if (count > (message.size() - kFrameHeaderBytes) / kRectangleBytes) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kFrameHeaderBytes + i * kRectangleBytes;
        const TileRect r{.x = static_cast<int>(get16(message, at)),
                         .y = static_cast<int>(get16(message, at + 2)),
                         .width = static_cast<int>(get16(message, at + 4)),
                         .height = static_cast<int>(get16(message, at + 6))};
        // The fields are 16 bits wide, so the sums fit an int. This keeps the rectangles within
        // the stated frame size, which apply_frame relies on.
        if (r.x + r.width > frame.width || r.y + r.height > frame.height) return std::nullopt;
        frame.rectangles.push_back(r);
    }
    // The stated length must be what the rectangles add up to, so that apply_frame finds three
    // bytes for each pixel it paints.
    if (pixel_bytes != pixel_bytes_of(frame.rectangles)) return std::nullopt;
    const std::span<const std::uint8_t> payload =
        message.subspan(kFrameHeaderBytes + count * kRectangleBytes);
    if (frame.encoding == PixelEncoding::raw) {
        if (payload.size() != pixel_bytes) return std::nullopt;
        frame.pixels.assign(payload.begin(), payload.end());
        return frame;
    }
    frame.pixels.resize(pixel_bytes);
    // Room on the way in, bytes produced on the way out: data that unpacks to more than the room
    // makes uncompress fail, and data that unpacks to less is caught by comparing size afterwards.
    uLongf size = static_cast<uLongf>(pixel_bytes);
    if (uncompress(frame.pixels.data(), &size, payload.data(),
                   static_cast<uLong>(payload.size())) != Z_OK ||
        size != pixel_bytes) {
        return std::nullopt;
    }
    return frame;
}

// The canvas must be at least the frame's size. Pixels outside the rectangles keep their colour,
// so a frame of changes belongs on top of the one before it.
void apply_frame(const DecodedFrame& frame, host::Canvas& canvas) {
    // Runs on from one rectangle to the next and is not reset.
    std::size_t at = 0;
    for (const TileRect& r : frame.rectangles) {
        for (int y = r.y; y < r.y + r.height; ++y) {
            for (int x = r.x; x < r.x + r.width; ++x) {
                canvas.at(x, y) =
                    host::make_pixel(frame.pixels[at], frame.pixels[at + 1], frame.pixels[at + 2]);
                at += kBytesPerSentPixel;
            }
        }
    }
}

}  // namespace live
