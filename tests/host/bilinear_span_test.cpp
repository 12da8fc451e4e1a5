// The bilinear span built eight pixels at a time against the one built a
// pixel at a time: the same pixels to the bit, for spans of every length
// around the eight-pixel steps, walking in every direction across texels
// transparent, opaque, partly covering and in even areas, by day and dimmed.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "host/bitmaps/canvas.h"
#include "host/bitmaps/pixel_spans.h"
#include "host/drawing/bilinear_span.h"

namespace {

#if HOST_AVX2_SPANS
using host::Pixel;

constexpr int kTextureWidth = 48;
constexpr int kTextureHeight = 24;
constexpr std::int32_t kOne = 1 << host::kSpanFractionBits;

// A premultiplied pixel: no colour above its alpha.
Pixel premultiplied(std::mt19937& random, std::uint32_t alpha) {
    std::uniform_int_distribution<std::uint32_t> share(0, alpha);
    return host::make_pixel(share(random), share(random), share(random), alpha);
}

// Rows of transparent, opaque and partly covering texels, with even areas
// (the same texel four times over) among them.
std::vector<Pixel> mixed_texels() {
    std::mt19937 random(20261217);
    std::vector<Pixel> texels(kTextureWidth * kTextureHeight);
    for (int y = 0; y < kTextureHeight; ++y) {
        for (int x = 0; x < kTextureWidth; ++x) {
            Pixel& texel = texels[y * kTextureWidth + x];
            switch ((x / 4 + y / 3) % 4) {
                case 0:
                    texel = 0;
                    break;
                case 1:
                    texel = host::make_pixel(200, 120, 40);
                    break;
                case 2:
                    texel = premultiplied(random, 255);
                    break;
                default:
                    texel = premultiplied(random, random() % 256);
                    break;
            }
        }
    }
    return texels;
}

struct Walk {
    const char* name;
    double u, v;    // start, in texels
    double du, dv;  // step, in texels
};

// Every walk keeps its samples and their right and lower neighbours inside
// the texture for at most kLongest steps.
constexpr int kLongest = 27;
constexpr Walk kWalks[] = {
    {.name = "across", .u = 2.3, .v = 10.6, .du = 1.0, .dv = 0.0},
    {.name = "down a slope", .u = 3.1, .v = 2.2, .du = 1.3, .dv = 0.7},
    {.name = "up a slope", .u = 4.9, .v = 21.5, .du = 1.4, .dv = -0.55},
    {.name = "backwards", .u = 46.2, .v = 12.1, .du = -1.6, .dv = 0.2},
    {.name = "reduced", .u = 1.0, .v = 1.0, .du = 1.7, .dv = 0.8},
    {.name = "enlarged", .u = 20.4, .v = 7.7, .du = 0.21, .dv = 0.13},
    {.name = "straight down", .u = 30.5, .v = 0.5, .du = 0.0, .dv = 0.8},
    {.name = "steep", .u = 10.0, .v = 22.0, .du = 0.3, .dv = -0.78},
};

std::int32_t fixed(double texels) {
    return static_cast<std::int32_t>(texels * kOne);
}

TEST(BilinearSpan, EightAtATimeGivesThePixelsOneAtATimeGives) {
    if (!host::processor_has_avx2()) GTEST_SKIP() << "this processor has no AVX2";
    const std::vector<Pixel> texels = mixed_texels();
    const host::SpanSource source{.texels = texels.data(), .stride = kTextureWidth};
    std::mt19937 random(7);
    for (const Walk& walk : kWalks) {
        for (std::uint32_t brightness : {host::kFullBrightness, 77u}) {
            for (int count = 0; count <= kLongest; ++count) {
                SCOPED_TRACE(std::string(walk.name) + ", " + std::to_string(count) +
                             " pixels, brightness " + std::to_string(brightness));
                std::vector<Pixel> canvas(count);
                for (Pixel& pixel : canvas) pixel = premultiplied(random, random() % 256);
                std::vector<Pixel> wide = canvas;
                const host::SpanWalk steps{.u = fixed(walk.u),
                                           .v = fixed(walk.v),
                                           .du = fixed(walk.du),
                                           .dv = fixed(walk.dv)};
                host::draw_bilinear_span_generic(canvas.data(), count, source, steps, brightness);
                host::draw_bilinear_span_avx2(wide.data(), count, source, steps, brightness);
                EXPECT_EQ(wide, canvas);
            }
        }
    }
}
#else
TEST(BilinearSpan, EightAtATimeGivesThePixelsOneAtATimeGives) {
    GTEST_SKIP() << "this build draws one pixel at a time only";
}
#endif

}  // namespace
