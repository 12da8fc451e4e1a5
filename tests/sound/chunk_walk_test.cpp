// The chunk walk of WAVE images, as a table of image shapes: what the walk
// returns and where each output points. Every image ends right before an
// unreadable page, so a walk that reads past the image crashes the test.
#include <gtest/gtest.h>

#include <optional>

#include "sound/wave_resource.h"
#include "tests/sound/test_module.h"
#include "tests/sound/wave_image.h"

namespace sound_test {
namespace {

// Runs parse_wave_image over a table of small WAVE images and compares its result, pointers and
// size with what the row expects. A row's image is put together by riff_image from a list of
// chunks, handed to a GuardedBytes and walked once; the pointers that come back are turned into
// offsets, so the table can state plain numbers. A last test compares the overload that takes the
// image's size with the one that does not. kHuge is a chunk length that would wrap a 32-bit
// cursor: 44 + 0xFFFFFFF0 comes to 28, back inside the first chunk.
constexpr std::uint32_t kHuge = 0xFFFFFFF0;

// Which outputs the caller asks for; false passes a null pointer in that place. An output not
// asked for does not hold back success: the row that wants only the format expects true from an
// image with no data chunk.
struct Wanted {
    bool format = true;
    bool samples = true;
    bool size = true;
};

// A false result does not mean empty outputs. NoFormatChunk expects false together with samples at
// 12 + 8 + 4 + 8 = 32 and a size of 6, because what the walk found before it gave up stays set.
// Where wanted switches an output off, its expected value is not compared.
struct WalkCase {
    const char* name;
    Bytes image;
    bool result;
    std::optional<std::size_t> format_at;   // offset of the format output in the image; none: null
    std::optional<std::size_t> samples_at;  // offset of the samples output; none: null
    std::uint32_t size;
    Wanted wanted = {};
};

// Lets googletest show a row by its name in a failure message.
std::ostream& operator<<(std::ostream& out, const WalkCase& row) {
    return out << row.name;
}

// With this chunk first, its body fills offsets 20 to 35 and the next header starts at 36, so a
// data chunk directly after it has its samples at 44.
Chunk fmt16() {
    return {.id = "fmt ", .body = pcm_format(1, 22050, 8)};
}
// An odd count matters to whatever follows, since the pad byte is not part of the chunk's length.
// The three-byte LIST chunk shows the sum: 44 + 3 + 1 = 48 for the next header, so samples at 56.
Chunk data(std::size_t bytes) {
    return {.id = "data", .body = ramp(bytes)};
}
// A chunk the walk has to step over, moving what follows by 12 bytes. Its body says 127 whatever
// the data chunk holds, so the rows with six data bytes also show that the size comes from the
// data header.
Chunk fact() {
    return {.id = "fact", .body = {127, 0, 0, 0}};
}

// Cuts the image after it is built, so the lengths in its headers still describe the whole. Cut to
// 40, the data header that starts at 36 has its identifier but not its length; cut to 10, not even
// the 12-byte RIFF header is complete.
Bytes truncated(Bytes image, std::size_t size) {
    image.resize(size);
    return image;
}

// Offsets in the images below: chunks start at 12; a chunk's body 8 bytes
// after its header; "fmt " of 16 bytes, "fact" of 4.
const WalkCase kWalkCases[] = {
    {.name = "ShippedLayoutWithOddData",
     .image = riff_image({fmt16(), fact(), data(127)}),
     .result = true,
     .format_at = 20,
     .samples_at = 56,
     .size = 127},
    {.name = "DataBeforeFormat",
     .image = riff_image({data(10), fmt16()}),
     .result = true,
     .format_at = 38,
     .samples_at = 20,
     .size = 10},
    {.name = "OddChunkSkippedWithItsPadByte",
     .image = riff_image({fmt16(), {.id = "LIST", .body = {1, 2, 3}}, data(4)}),
     .result = true,
     .format_at = 20,
     .samples_at = 56,
     .size = 4},
    {.name = "OddChunkWithoutPadByteMisleadsTheWalk",
     .image = riff_image({fmt16(), {.id = "LIST", .body = {1, 2, 3}, .pad = false}, data(4)}),
     .result = false,
     .format_at = 20,
     .samples_at = std::nullopt,
     .size = 0},
    {.name = "Format13BytesRefused",
     .image = riff_image({{.id = "fmt ", .body = pcm_format(1, 22050, 8, 13)}, data(4)}),
     .result = false,
     .format_at = std::nullopt,
     .samples_at = std::nullopt,
     .size = 0},
    {.name = "Format14BytesAccepted",
     .image = riff_image({{.id = "fmt ", .body = pcm_format(1, 22050, 8, 14)}, data(4)}),
     .result = true,
     .format_at = 20,
     .samples_at = 42,
     .size = 4},
    {.name = "NoDataChunk",
     .image = riff_image({fmt16(), fact()}),
     .result = false,
     .format_at = 20,
     .samples_at = std::nullopt,
     .size = 0},
    {.name = "NoFormatChunk",
     .image = riff_image({fact(), data(6)}),
     .result = false,
     .format_at = std::nullopt,
     .samples_at = 32,
     .size = 6},
    {.name = "NotRiff",
     .image =
         [] {
             Bytes b = riff_image({fmt16(), data(4)});
             // One byte differs from an image of the accepted layout, so the refusal has to come
             // from the identifier, now RIFX.
             b[3] = 'X';
             return b;
         }(),
     .result = false,
     .format_at = std::nullopt,
     .samples_at = std::nullopt,
     .size = 0},
    {.name = "NotWave",
     .image =
         [] {
             Bytes b = riff_image({fmt16(), data(4)});
             // Offset 8 is the first letter of the form type, after the four-byte identifier and
             // the four-byte length, which both stay valid.
             b[8] = 'A';
             return b;
         }(),
     .result = false,
     .format_at = std::nullopt,
     .samples_at = std::nullopt,
     .size = 0},
    {.name = "ChunkAtTheRiffEndIsNotRead",
     .image = riff_image({fmt16(), data(4)}, 4 + 24),
     .result = false,
     .format_at = 20,
     .samples_at = std::nullopt,
     .size = 0},
    {.name = "ChunkPastTheRiffEndIsNotRead",
     .image = riff_image({fmt16(), fact(), data(4)}, 4 + 8),
     .result = false,
     .format_at = 20,
     .samples_at = std::nullopt,
     .size = 0},
    {.name = "HugeChunkLengthDoesNotWrapTheCursor",
     .image = riff_image({fmt16(), {.id = "junk", .body = {0, 0}, .declared = kHuge}, data(4)}),
     .result = false,
     .format_at = 20,
     .samples_at = std::nullopt,
     .size = 0},
    {.name = "DataLengthRunsPastTheImage",
     .image = riff_image({fmt16(), {.id = "data", .body = ramp(127), .declared = 1000}}),
     .result = false,
     .format_at = 20,
     .samples_at = std::nullopt,
     .size = 0},
    {.name = "FormatLengthRunsPastTheImage",
     .image = riff_image({{.id = "fmt ", .body = pcm_format(1, 22050, 8), .declared = 40}}),
     .result = false,
     .format_at = std::nullopt,
     .samples_at = std::nullopt,
     .size = 0},
    {.name = "RiffLengthPastTheImageWithChunksMissing",
     .image = riff_image({fmt16(), fact()}, 0xFFFFFFFF),
     .result = false,
     .format_at = 20,
     .samples_at = std::nullopt,
     .size = 0},
    {.name = "RiffLengthPastTheImageWithChunksComplete",
     .image = riff_image({fmt16(), data(4)}, 0xFFFFFFFF),
     .result = true,
     .format_at = 20,
     .samples_at = 44,
     .size = 4},
    {.name = "ChunkHeaderCutByTheImageEnd",
     .image = truncated(riff_image({fmt16(), data(4)}), 40),
     .result = false,
     .format_at = 20,
     .samples_at = std::nullopt,
     .size = 0},
    {.name = "ImageShorterThanItsHeader",
     .image = truncated(riff_image({fmt16(), data(4)}), 10),
     .result = false,
     .format_at = std::nullopt,
     .samples_at = std::nullopt,
     .size = 0},
    {.name = "IdentifiersAreCaseSensitive",
     .image = riff_image(
         {{.id = "FMT ", .body = pcm_format(1, 22050, 8)}, {.id = "DATA", .body = ramp(4)}}),
     .result = false,
     .format_at = std::nullopt,
     .samples_at = std::nullopt,
     .size = 0},
    {.name = "EmptyDataChunkAfterTheFormatEndsTheWalk",
     .image = riff_image({fmt16(), {.id = "data", .body = {}}, data(4)}),
     .result = true,
     .format_at = 20,
     .samples_at = 44,
     .size = 0},
    {.name = "EmptyDataChunkLeavesTheSizeUnset",
     .image = riff_image({{.id = "data", .body = {}}, fmt16(), data(4)}),
     .result = true,
     .format_at = 28,
     .samples_at = 52,
     .size = 4},
    {.name = "FirstUsableFormatWins",
     .image = riff_image({fmt16(), {.id = "fmt ", .body = pcm_format(2, 11025, 16)}, data(4)}),
     .result = true,
     .format_at = 20,
     .samples_at = 68,
     .size = 4},
    {.name = "OnlyTheFormatWanted",
     .image = riff_image({fmt16()}),
     .result = true,
     .format_at = 20,
     .samples_at = std::nullopt,
     .size = 0,
     .wanted = {.format = true, .samples = false, .size = false}},
    {.name = "OnlyTheSizeWanted",
     .image = riff_image({fact(), data(6)}),
     .result = true,
     .format_at = std::nullopt,
     .samples_at = std::nullopt,
     .size = 6,
     .wanted = {.format = false, .samples = false, .size = true}},
    {.name = "SamplesWithoutFormatStopAtData",
     .image = riff_image({data(6), {.id = "fmt ", .body = pcm_format(1, 22050, 8, 13)}}),
     .result = true,
     .format_at = std::nullopt,
     .samples_at = 20,
     .size = 6,
     .wanted = {.format = false, .samples = true, .size = true}},
};

class ChunkWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(ChunkWalk, FindsWhatTheImageHolds) {
    const WalkCase& row = GetParam();
    // The pointers that come back lie in this block and not in row.image, so offsets are taken
    // from image.data().
    const GuardedBytes image(row.image);
    // Outputs start out as garbage, to show the walk clears what it does not set.
    const WAVEFORMATEX* format = reinterpret_cast<const WAVEFORMATEX*>(&row);
    const BYTE* samples = reinterpret_cast<const BYTE*>(&row);
    // Rows that expect a size of 0 pass only if the walk writes that 0 itself.
    DWORD size = 0xDEAD;

    const bool result = parse_wave_image(
        image.data(), static_cast<DWORD>(image.size()), row.wanted.format ? &format : nullptr,
        row.wanted.samples ? &samples : nullptr, row.wanted.size ? &size : nullptr);

    // Null becomes none and other pointers their distance from the image's start, so image.data()
    // + 56 compares equal to 56. An output left at its starting garbage is not null and fails
    // where none is expected.
    const auto offset_of = [&](const void* pointer) -> std::optional<std::size_t> {
        if (pointer == nullptr) return std::nullopt;
        return static_cast<const std::uint8_t*>(pointer) - image.data();
    };
    // EXPECT and not ASSERT, so a wrong result still lets the outputs be compared and the failure
    // shows how far the walk got.
    EXPECT_EQ(result, row.result);
    // An unwanted output was passed as null, so its local still holds the starting garbage and
    // must not be compared.
    if (row.wanted.format) {
        EXPECT_EQ(offset_of(format), row.format_at);
    }
    if (row.wanted.samples) {
        EXPECT_EQ(offset_of(samples), row.samples_at);
    }
    if (row.wanted.size) {
        EXPECT_EQ(size, row.size);
    }
}

// The row's name becomes part of the test's name, so googletest needs it to be unique in the table
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Images, ChunkWalk, ::testing::ValuesIn(kWalkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The walk for an image known only by its own header reads what the header
// says: the same results for a well-formed image.
TEST(ChunkWalkByHeader, GivesTheSameResultsForWellFormedImages) {
    // The first image has an odd data length; the second has its data before the format, so the
    // walk has to carry on past the samples.
    for (const Bytes& bytes : {click_image(ramp(127)), riff_image({data(10), fmt16()})}) {
        const GuardedBytes image(bytes);
        const WAVEFORMATEX* format_sized = nullptr;
        const WAVEFORMATEX* format_header = nullptr;
        const BYTE* samples_sized = nullptr;
        const BYTE* samples_header = nullptr;
        DWORD size_sized = 0;
        DWORD size_header = 0;
        EXPECT_TRUE(parse_wave_image(image.data(), static_cast<DWORD>(image.size()), &format_sized,
                                     &samples_sized, &size_sized));
        // With no size given, this overload has to go by the RIFF length, so the images here are
        // whole. Both calls walk the same block, which is what lets the pointers be compared
        // directly.
        EXPECT_TRUE(parse_wave_image(image.data(), &format_header, &samples_header, &size_header));
        EXPECT_EQ(format_sized, format_header);
        EXPECT_EQ(samples_sized, samples_header);
        EXPECT_EQ(size_sized, size_header);
    }
}

}  // namespace
}  // namespace sound_test
