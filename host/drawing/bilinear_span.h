// One row of a picture drawn through an affine map: each canvas pixel of the
// row gets the bilinear sample of the padded texture at (u, v), composited
// "over" it, and (u, v) steps by (du, dv) from one pixel to the next.
//
// Two builds of the same arithmetic, giving the same pixels to the bit: one
// pixel at a time for any processor, and eight at a time with AVX2 gathers
// where the processor has them (x86-64 ELF builds by GCC).
#pragma once

#include <cstdint>
#include <span>

#include "host/bitmaps/canvas.h"

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__)
#define HOST_AVX2_SPANS 1
#else
#define HOST_AVX2_SPANS 0
#endif

namespace host {

// Sample positions in 16.16 fixed point, in the padded texture's pixels
// (texel centres on whole numbers). Every position the span reaches, and the
// texel right of and below it, lie inside the texture.
struct SpanWalk {
    std::int32_t u, v, du, dv;
};

struct SpanSource {
    const Pixel* texels;  // the padded texture
    int stride;           // pixels from one of its rows to the next
};

inline constexpr int kSpanFractionBits = 16;

// One row of a picture's drawing: `count` pixels from `out` on.
struct SpanRow {
    Pixel* out;
    int count;
    SpanWalk walk;
};

// Draws the rows of one picture (every row's walk takes the same step),
// colours times brightness / 256 (256 keeps them as they are). Takes the
// eight-at-a-time build when it can.
void draw_bilinear_rows(std::span<const SpanRow> rows, SpanSource source, std::uint32_t brightness);
// One row.
void draw_bilinear_span(Pixel* out, int count, SpanSource source, SpanWalk walk,
                        std::uint32_t brightness);

// The one-pixel-at-a-time build.
void draw_bilinear_rows_generic(std::span<const SpanRow> rows, SpanSource source,
                                std::uint32_t brightness);
void draw_bilinear_span_generic(Pixel* out, int count, SpanSource source, SpanWalk walk,
                                std::uint32_t brightness);

#if HOST_AVX2_SPANS
// Whether this processor runs the AVX2 build.
bool processor_has_avx2();

// The eight-at-a-time build; only where processor_has_avx2().
void draw_bilinear_rows_avx2(std::span<const SpanRow> rows, SpanSource source,
                             std::uint32_t brightness);
void draw_bilinear_span_avx2(Pixel* out, int count, SpanSource source, SpanWalk walk,
                             std::uint32_t brightness);
#endif

}  // namespace host
