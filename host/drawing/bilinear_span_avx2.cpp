// The bilinear span eight pixels at a time: the same operations as
// bilinear(), dimmed() and over() in host/bitmaps/pixel_arithmetic.h, lane
// by lane, each pixel's two pairs of texels read with two 64-bit loads.
// Every product and sum of that arithmetic fits a 16-bit lane (a channel of
// at most 255 times a weight of at most 256, four weights adding up to 256),
// so the channels are multiplied sixteen at a time in 16-bit lanes. The
// generic build's shortcuts (a transparent sample, a sample amid four equal
// texels) give what the full arithmetic gives, so the pixels are the same to
// the bit. The last pixels of a span, fewer than eight, are drawn the same
// way with the lanes past the span's end masked off.
#include "host/drawing/bilinear_span.h"

#if HOST_AVX2_SPANS

#include <immintrin.h>

#include "host/bitmaps/pixel_arithmetic.h"
#include "host/bitmaps/pixel_spans.h"

namespace host {
namespace {

#define HOST_AVX2 __attribute__((target("avx2")))

constexpr int kWidth = 8;

struct Lanes {
    __m256i low;       // kLowLanes
    __m256i halves;    // 128 in each 16-bit lane
    __m256i fraction;  // 0xFF in each 32-bit lane
    __m256i stride;
};

HOST_AVX2 inline __m256i low_lanes_of(__m256i p, const Lanes& k) {
    return _mm256_and_si256(p, k.low);
}

// A value of at most 16 bits in each 32-bit lane, in both of its 16-bit lanes.
HOST_AVX2 inline __m256i both_halves(__m256i w) {
    return _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
}

// Each 16-bit lane of x divided by 255, rounded, as lanes_over_255.
HOST_AVX2 inline __m256i over_255(__m256i x, const Lanes& k) {
    const __m256i sum = _mm256_add_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), k.halves);
    return _mm256_srli_epi16(sum, 8);
}

// a wa + b wb + c wc + d wd in each 16-bit lane.
HOST_AVX2 inline __m256i weighed_sum(__m256i a, __m256i b, __m256i c, __m256i d, __m256i wa,
                                     __m256i wb, __m256i wc, __m256i wd) {
    return _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, wa), _mm256_mullo_epi16(b, wb)),
                            _mm256_add_epi16(_mm256_mullo_epi16(c, wc), _mm256_mullo_epi16(d, wd)));
}

// The four texels weighed as bilinear() weighs them.
HOST_AVX2 inline __m256i weigh(__m256i p00, __m256i p10, __m256i p01, __m256i p11, __m256i fu,
                               __m256i fv, const Lanes& k) {
    const __m256i w11 =
        _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi16(fu, fv), _mm256_set1_epi32(128)), 8);
    const __m256i w10 = both_halves(_mm256_sub_epi32(fu, w11));
    const __m256i w01 = both_halves(_mm256_sub_epi32(fv, w11));
    const __m256i w00 = both_halves(
        _mm256_add_epi32(_mm256_sub_epi32(_mm256_sub_epi32(_mm256_set1_epi32(256), fu), fv), w11));
    const __m256i w11_both = both_halves(w11);
    // Red and blue in the low lanes of each texel, green and alpha in the high.
    const __m256i low_sum =
        weighed_sum(low_lanes_of(p00, k), low_lanes_of(p10, k), low_lanes_of(p01, k),
                    low_lanes_of(p11, k), w00, w10, w01, w11_both);
    const __m256i high_sum = weighed_sum(
        low_lanes_of(_mm256_srli_epi32(p00, 8), k), low_lanes_of(_mm256_srli_epi32(p10, 8), k),
        low_lanes_of(_mm256_srli_epi32(p01, 8), k), low_lanes_of(_mm256_srli_epi32(p11, 8), k), w00,
        w10, w01, w11_both);
    const __m256i low = _mm256_srli_epi16(low_sum, 8);
    const __m256i high = _mm256_andnot_si256(k.low, high_sum);
    return _mm256_or_si256(low, high);
}

// Colours times brightness / 256, alpha kept, as dimmed(): the green and
// alpha lanes multiplied by the brightness and by 256.
HOST_AVX2 inline __m256i dim(__m256i s, __m256i brightness, __m256i green_alpha_factors,
                             const Lanes& k) {
    const __m256i low = _mm256_srli_epi16(_mm256_mullo_epi16(low_lanes_of(s, k), brightness), 8);
    const __m256i high = _mm256_srli_epi16(
        _mm256_mullo_epi16(low_lanes_of(_mm256_srli_epi32(s, 8), k), green_alpha_factors), 8);
    return _mm256_or_si256(low, _mm256_slli_epi32(high, 8));
}

// s over d, as over().
HOST_AVX2 inline __m256i composite_over(__m256i d, __m256i s, const Lanes& k) {
    const __m256i share =
        both_halves(_mm256_sub_epi32(_mm256_set1_epi32(255), _mm256_srli_epi32(s, 24)));
    const __m256i low = over_255(_mm256_mullo_epi16(low_lanes_of(d, k), share), k);
    const __m256i high =
        over_255(_mm256_mullo_epi16(low_lanes_of(_mm256_srli_epi32(d, 8), k), share), k);
    return _mm256_add_epi32(s, _mm256_or_si256(low, _mm256_slli_epi32(high, 8)));
}

struct Walker {
    __m256i u, v, du, dv;
};

// The texels at these offsets and the ones right of them, for four pixels:
// [p0 right0 p1 right1 | p2 right2 p3 right3], each pair one 64-bit load.
HOST_AVX2 inline __m128i pair_of(const Pixel* texels, int a, int b) {
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + a));
    const __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + b));
    return _mm_unpacklo_epi64(low, high);
}

// The texel at each of the eight offsets and the one right of it: two loads
// of 64 bits a pixel, which cost far less than four gathers on processors
// whose gathers are microcoded.
HOST_AVX2 inline void texel_pairs(const Pixel* texels, const int* at, __m256i& left,
                                  __m256i& right) {
    const __m256 first = _mm256_castsi256_ps(
        _mm256_set_m128i(pair_of(texels, at[4], at[5]), pair_of(texels, at[0], at[1])));
    const __m256 second = _mm256_castsi256_ps(
        _mm256_set_m128i(pair_of(texels, at[6], at[7]), pair_of(texels, at[2], at[3])));
    left = _mm256_castps_si256(_mm256_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
    right = _mm256_castps_si256(_mm256_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
}

// The eight samples at the walker's positions; the lanes outside `mask`
// read the texture's first texels instead, which are always there.
template <bool kMasked>
HOST_AVX2 inline __m256i sample(const Pixel* texels, const Walker& w, __m256i mask, int stride,
                                const Lanes& k) {
    __m256i at =
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(w.v, kSpanFractionBits), k.stride),
                         _mm256_srai_epi32(w.u, kSpanFractionBits));
    if constexpr (kMasked) at = _mm256_and_si256(at, mask);
    alignas(32) int offsets[kWidth];
    _mm256_store_si256(reinterpret_cast<__m256i*>(offsets), at);
    __m256i p00, p10, p01, p11;
    texel_pairs(texels, offsets, p00, p10);
    texel_pairs(texels + stride, offsets, p01, p11);
    const __m256i fu = _mm256_and_si256(_mm256_srli_epi32(w.u, 8), k.fraction);
    const __m256i fv = _mm256_and_si256(_mm256_srli_epi32(w.v, 8), k.fraction);
    return weigh(p00, p10, p01, p11, fu, fv, k);
}

template <bool kDimmed>
HOST_AVX2 void wide_rows(std::span<const SpanRow> rows, SpanSource source,
                         std::uint32_t brightness) {
    if (rows.empty()) return;
    const Lanes k{.low = _mm256_set1_epi32(static_cast<int>(kLowLanes)),
                  .halves = _mm256_set1_epi16(128),
                  .fraction = _mm256_set1_epi32(0xFF),
                  .stride = _mm256_set1_epi32(source.stride)};
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Every row steps alike: each lane's offset from the row's start, and
    // the step of eight pixels. Positions wrap as the generic build's do:
    // the ones reached are in range.
    const SpanWalk& first = rows.front().walk;
    const __m256i u_lanes = _mm256_mullo_epi32(steps, _mm256_set1_epi32(first.du));
    const __m256i v_lanes = _mm256_mullo_epi32(steps, _mm256_set1_epi32(first.dv));
    const __m256i du =
        _mm256_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(first.du) * kWidth));
    const __m256i dv =
        _mm256_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(first.dv) * kWidth));
    const __m256i dimming = _mm256_set1_epi32(static_cast<int>(brightness | (brightness << 16)));
    const __m256i green_alpha = _mm256_set1_epi32(static_cast<int>(brightness | (256u << 16)));
    const __m256i all = _mm256_set1_epi32(-1);
    for (const SpanRow& row : rows) {
        Walker w{.u = _mm256_add_epi32(_mm256_set1_epi32(row.walk.u), u_lanes),
                 .v = _mm256_add_epi32(_mm256_set1_epi32(row.walk.v), v_lanes),
                 .du = du,
                 .dv = dv};
        Pixel* out = row.out;
        const int count = row.count;
        int i = 0;
        for (; i + kWidth <= count; i += kWidth) {
            __m256i s = sample<false>(source.texels, w, all, source.stride, k);
            if constexpr (kDimmed) s = dim(s, dimming, green_alpha, k);
            auto* pixels = reinterpret_cast<__m256i*>(out + i);
            _mm256_storeu_si256(pixels, composite_over(_mm256_loadu_si256(pixels), s, k));
            w.u = _mm256_add_epi32(w.u, w.du);
            w.v = _mm256_add_epi32(w.v, w.dv);
        }
        if (i >= count) continue;
        // The last pixels: the lanes past the end neither read nor write.
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), steps);
        __m256i s = sample<true>(source.texels, w, mask, source.stride, k);
        if constexpr (kDimmed) s = dim(s, dimming, green_alpha, k);
        auto* pixels = reinterpret_cast<int*>(out + i);
        _mm256_maskstore_epi32(pixels, mask,
                               composite_over(_mm256_maskload_epi32(pixels, mask), s, k));
    }
}

}  // namespace

HOST_AVX2 void draw_bilinear_rows_avx2(std::span<const SpanRow> rows, SpanSource source,
                                       std::uint32_t brightness) {
    if (brightness < kFullBrightness) {
        wide_rows<true>(rows, source, brightness);
    } else {
        wide_rows<false>(rows, source, brightness);
    }
}

HOST_AVX2 void draw_bilinear_span_avx2(Pixel* out, int count, SpanSource source, SpanWalk walk,
                                       std::uint32_t brightness) {
    const SpanRow row{.out = out, .count = count, .walk = walk};
    draw_bilinear_rows_avx2(std::span<const SpanRow>(&row, 1), source, brightness);
}

}  // namespace host

#endif
