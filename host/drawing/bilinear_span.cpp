/*
 * Lays bilinear samples of a texture over rows of canvas pixels. A single span is passed on as a
 * batch of one, and each batch chooses once between the AVX2 build and the generic one. The
 * generic build then picks a dimmed or plain loop for each span, so neither choice is repeated per
 * pixel.
 */
#include "host/drawing/bilinear_span.h"

#include "host/bitmaps/pixel_arithmetic.h"
#include "host/bitmaps/pixel_spans.h"

namespace host {
namespace {

template <bool kDimmed>
void generic_span(Pixel* __restrict out, int count, const Pixel* __restrict texels, int stride,
                  SpanWalk walk, std::uint32_t brightness) {
    std::int32_t u = walk.u, v = walk.v;
    for (int i = 0; i < count; ++i, u += walk.du, v += walk.dv) {
        // The whole parts pick the upper left of four texels: u = 0x28000 is 2.5, so columns 2 and
        // 3 are read.
        const Pixel* p = texels + (v >> kSpanFractionBits) * stride + (u >> kSpanFractionBits);
        const Pixel p00 = p[0], p10 = p[1], p01 = p[stride], p11 = p[stride + 1];
        // A transparent sample lays nothing over the pixel.
        if ((p00 | p10 | p01 | p11) == 0) continue;
        Pixel s = p00;
        if (p10 != p00 || p01 != p00 || p11 != p00) {  // amid four equal texels: that texel
            // The top 8 of the 16 fraction bits become the weight; 2.5 gives 128, halfway.
            const std::uint32_t fu = (static_cast<std::uint32_t>(u) >> 8) & 0xFF;
            const std::uint32_t fv = (static_cast<std::uint32_t>(v) >> 8) & 0xFF;
            s = bilinear(p00, p10, p01, p11, fu, fv);
        }
        if constexpr (kDimmed) s = dimmed(s, brightness);
        out[i] = over(out[i], s);
    }
}

}  // namespace

void draw_bilinear_span_generic(Pixel* out, int count, SpanSource source, SpanWalk walk,
                                std::uint32_t brightness) {
    // Brightness of 256 or more takes the plain loop, so it never brightens.
    if (brightness < kFullBrightness) {
        generic_span<true>(out, count, source.texels, source.stride, walk, brightness);
    } else {
        generic_span<false>(out, count, source.texels, source.stride, walk, brightness);
    }
}

#if HOST_AVX2_SPANS
bool processor_has_avx2() {
    // The static is set on the first call and reused after. The explicit init lets that call come
    // even before constructors have run.
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

void draw_bilinear_rows_generic(std::span<const SpanRow> rows, SpanSource source,
                                std::uint32_t brightness) {
    for (const SpanRow& row : rows) {
        draw_bilinear_span_generic(row.out, row.count, source, row.walk, brightness);
    }
}

void draw_bilinear_rows(std::span<const SpanRow> rows, SpanSource source,
                        std::uint32_t brightness) {
#if HOST_AVX2_SPANS
    // Asked at run time, since AVX2 instructions would fault on a processor without them.
    if (processor_has_avx2()) {
        draw_bilinear_rows_avx2(rows, source, brightness);
        return;
    }
#endif
    draw_bilinear_rows_generic(rows, source, brightness);
}

void draw_bilinear_span(Pixel* out, int count, SpanSource source, SpanWalk walk,
                        std::uint32_t brightness) {
    const SpanRow row{.out = out, .count = count, .walk = walk};
    draw_bilinear_rows(std::span<const SpanRow>(&row, 1), source, brightness);
}

}  // namespace host
