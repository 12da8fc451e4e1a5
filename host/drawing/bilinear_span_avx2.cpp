// The bilinear span eight pixels at a time: the same operations as
// bilinear(), dimmed() and over() in host/pixel_arithmetic.h, lane by lane.
// The generic build's shortcuts (a transparent sample, a sample amid four
// equal texels) give what the full arithmetic gives, so the pixels are the
// same to the bit.
#include "host/drawing/bilinear_span.h"

#if HOST_AVX2_SPANS

#include <immintrin.h>

#include "host/bitmaps/pixel_arithmetic.h"
#include "host/drawing/texture_drawing.h"

namespace host {
namespace {

#define HOST_AVX2 __attribute__((target("avx2")))

struct Lanes {
    __m256i low;     // kLowLanes
    __m256i halves;  // kLaneHalves
};

HOST_AVX2 inline __m256i low_lanes_of(__m256i p, const Lanes& k) {
    return _mm256_and_si256(p, k.low);
}

// Each 16-bit lane of x divided by 255, rounded, as lanes_over_255.
HOST_AVX2 inline __m256i over_255(__m256i x, const Lanes& k) {
    const __m256i sum =
        _mm256_add_epi32(_mm256_add_epi32(x, low_lanes_of(_mm256_srli_epi32(x, 8), k)), k.halves);
    return low_lanes_of(_mm256_srli_epi32(sum, 8), k);
}

// a wa + b wb + c wc + d wd in each 32-bit lane.
HOST_AVX2 inline __m256i weighed_sum(__m256i a, __m256i b, __m256i c, __m256i d, __m256i wa,
                                     __m256i wb, __m256i wc, __m256i wd) {
    return _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(a, wa), _mm256_mullo_epi32(b, wb)),
                            _mm256_add_epi32(_mm256_mullo_epi32(c, wc), _mm256_mullo_epi32(d, wd)));
}

// The four texels weighed as bilinear() weighs them.
HOST_AVX2 inline __m256i weigh(__m256i p00, __m256i p10, __m256i p01, __m256i p11, __m256i fu,
                               __m256i fv, const Lanes& k) {
    const __m256i w11 =
        _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(fu, fv), _mm256_set1_epi32(128)), 8);
    const __m256i w10 = _mm256_sub_epi32(fu, w11);
    const __m256i w01 = _mm256_sub_epi32(fv, w11);
    const __m256i w00 =
        _mm256_add_epi32(_mm256_sub_epi32(_mm256_sub_epi32(_mm256_set1_epi32(256), fu), fv), w11);
    // Red and blue in the low lanes of each texel, green and alpha in the high.
    const __m256i low_sum =
        weighed_sum(low_lanes_of(p00, k), low_lanes_of(p10, k), low_lanes_of(p01, k),
                    low_lanes_of(p11, k), w00, w10, w01, w11);
    const __m256i high_sum = weighed_sum(
        low_lanes_of(_mm256_srli_epi32(p00, 8), k), low_lanes_of(_mm256_srli_epi32(p10, 8), k),
        low_lanes_of(_mm256_srli_epi32(p01, 8), k), low_lanes_of(_mm256_srli_epi32(p11, 8), k), w00,
        w10, w01, w11);
    const __m256i low = low_lanes_of(_mm256_srli_epi32(low_sum, 8), k);
    const __m256i high = _mm256_andnot_si256(k.low, high_sum);
    return _mm256_or_si256(low, high);
}

// Colours times brightness / 256, alpha kept, as dimmed().
HOST_AVX2 inline __m256i dim(__m256i s, __m256i brightness, const Lanes& k) {
    const __m256i low =
        low_lanes_of(_mm256_srli_epi32(_mm256_mullo_epi32(low_lanes_of(s, k), brightness), 8), k);
    const __m256i green_mask = _mm256_set1_epi32(0x0000FF00);
    const __m256i green = _mm256_and_si256(
        _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(s, green_mask), brightness), 8),
        green_mask);
    const __m256i alpha = _mm256_and_si256(s, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
    return _mm256_or_si256(_mm256_or_si256(low, green), alpha);
}

// s over d, as over().
HOST_AVX2 inline __m256i composite_over(__m256i d, __m256i s, const Lanes& k) {
    const __m256i share = _mm256_sub_epi32(_mm256_set1_epi32(255), _mm256_srli_epi32(s, 24));
    const __m256i low = over_255(_mm256_mullo_epi32(low_lanes_of(d, k), share), k);
    const __m256i high =
        over_255(_mm256_mullo_epi32(low_lanes_of(_mm256_srli_epi32(d, 8), k), share), k);
    return _mm256_add_epi32(s, _mm256_or_si256(low, _mm256_slli_epi32(high, 8)));
}

template <bool kDimmed>
HOST_AVX2 int wide_span(Pixel* out, int count, SpanSource source, SpanWalk walk,
                        std::uint32_t brightness) {
    constexpr int kWidth = 8;
    const Lanes k{.low = _mm256_set1_epi32(static_cast<int>(kLowLanes)),
                  .halves = _mm256_set1_epi32(static_cast<int>(kLaneHalves))};
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Positions wrap as the generic build's do: the ones reached are in range.
    __m256i u = _mm256_add_epi32(_mm256_set1_epi32(walk.u),
                                 _mm256_mullo_epi32(steps, _mm256_set1_epi32(walk.du)));
    __m256i v = _mm256_add_epi32(_mm256_set1_epi32(walk.v),
                                 _mm256_mullo_epi32(steps, _mm256_set1_epi32(walk.dv)));
    const __m256i du =
        _mm256_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(walk.du) * kWidth));
    const __m256i dv =
        _mm256_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(walk.dv) * kWidth));
    const __m256i stride = _mm256_set1_epi32(source.stride);
    const __m256i fraction = _mm256_set1_epi32(0xFF);
    const __m256i dimming = _mm256_set1_epi32(static_cast<int>(brightness));
    const auto* texels = reinterpret_cast<const int*>(source.texels);
    int i = 0;
    for (; i + kWidth <= count; i += kWidth) {
        const __m256i at =
            _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(v, kSpanFractionBits), stride),
                             _mm256_srai_epi32(u, kSpanFractionBits));
        const __m256i p00 = _mm256_i32gather_epi32(texels, at, 4);
        const __m256i p10 = _mm256_i32gather_epi32(texels + 1, at, 4);
        const __m256i p01 = _mm256_i32gather_epi32(texels + source.stride, at, 4);
        const __m256i p11 = _mm256_i32gather_epi32(texels + source.stride + 1, at, 4);
        const __m256i fu = _mm256_and_si256(_mm256_srli_epi32(u, 8), fraction);
        const __m256i fv = _mm256_and_si256(_mm256_srli_epi32(v, 8), fraction);
        __m256i s = weigh(p00, p10, p01, p11, fu, fv, k);
        if constexpr (kDimmed) s = dim(s, dimming, k);
        auto* pixels = reinterpret_cast<__m256i*>(out + i);
        _mm256_storeu_si256(pixels, composite_over(_mm256_loadu_si256(pixels), s, k));
        u = _mm256_add_epi32(u, du);
        v = _mm256_add_epi32(v, dv);
    }
    return i;
}

}  // namespace

HOST_AVX2 void draw_bilinear_span_avx2(Pixel* out, int count, SpanSource source, SpanWalk walk,
                                       std::uint32_t brightness) {
    const int done = brightness < kFullBrightness
                         ? wide_span<true>(out, count, source, walk, brightness)
                         : wide_span<false>(out, count, source, walk, brightness);
    // The last few pixels one at a time.
    const auto advanced = [&](std::int32_t start, std::int32_t step) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(start) +
                                         static_cast<std::uint32_t>(step) *
                                             static_cast<std::uint32_t>(done));
    };
    const SpanWalk rest{.u = advanced(walk.u, walk.du),
                        .v = advanced(walk.v, walk.dv),
                        .du = walk.du,
                        .dv = walk.dv};
    draw_bilinear_span_generic(out + done, count - done, source, rest, brightness);
}

}  // namespace host

#endif
