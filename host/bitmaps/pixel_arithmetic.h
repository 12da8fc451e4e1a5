// Arithmetic on premultiplied pixels, two channels at a time: red and blue
// in the low lanes of a 32-bit word, green and alpha in the high lanes. No
// branches, so that loops over runs of pixels can be vectorised.
//
// In every pixel the host makes, no colour exceeds its alpha: a texture's
// pixels are opaque or all zero, and averaging or weighing premultiplied
// pixels keeps that. So a pixel of alpha 0 is 0 and lays nothing "over".
#pragma once

#include <cstdint>

#include "host/bitmaps/canvas.h"

// A loop over runs of pixels marked with this is built for each vector width
// the processor may offer (512, 256 and 128 bits) and the widest the machine
// has is chosen when the program loads. Only where the loader can choose: an
// x86-64 ELF program built by GCC; elsewhere it is built once, as usual.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__)
#define HOST_PIXEL_LOOP __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define HOST_PIXEL_LOOP
#endif

namespace host {

inline constexpr std::uint32_t kLowLanes = 0x00FF00FF;   // red and blue
inline constexpr std::uint32_t kHighLanes = 0xFF00FF00;  // green and alpha
// Added before dividing a lane by 255 (as (x + x / 256 + 128) / 256), to round.
inline constexpr std::uint32_t kLaneHalves = 0x00800080;

// Each lane of `lanes` (at most 255 x 255) divided by 255, rounded; the
// result in the low byte of each lane.
inline std::uint32_t lanes_over_255(std::uint32_t lanes) {
    return ((lanes + ((lanes >> 8) & kLowLanes) + kLaneHalves) >> 8) & kLowLanes;
}

// Colours times brightness / 256 (at most 256), alpha unchanged.
inline Pixel dimmed(Pixel p, std::uint32_t brightness) {
    const std::uint32_t low = (((p & kLowLanes) * brightness) >> 8) & kLowLanes;
    const std::uint32_t green = (((p & 0x0000FF00) * brightness) >> 8) & 0x0000FF00;
    return low | green | (p & 0xFF000000);
}

// Every channel times share / 255 (0 to 255), rounded.
inline Pixel scaled(Pixel p, std::uint32_t share) {
    return lanes_over_255((p & kLowLanes) * share) |
           (lanes_over_255(((p >> 8) & kLowLanes) * share) << 8);
}

// s over d: s + d (255 - alpha of s) / 255, rounded. An opaque s gives s
// itself, a transparent one (0) gives d itself.
inline Pixel over(Pixel d, Pixel s) {
    return s + scaled(d, 255 - (s >> 24));
}

// The four texels around a sample point weighed by the point's fractions
// (0 to 255) across and down; the weights add up to 256.
inline Pixel bilinear(Pixel p00, Pixel p10, Pixel p01, Pixel p11, std::uint32_t fu,
                      std::uint32_t fv) {
    const std::uint32_t w11 = (fu * fv + 128) >> 8;
    const std::uint32_t w10 = fu - w11;
    const std::uint32_t w01 = fv - w11;
    const std::uint32_t w00 = 256 - fu - fv + w11;
    const std::uint32_t low = (((p00 & kLowLanes) * w00 + (p10 & kLowLanes) * w10 +
                                (p01 & kLowLanes) * w01 + (p11 & kLowLanes) * w11) >>
                               8) &
                              kLowLanes;
    const std::uint32_t high = (((p00 >> 8) & kLowLanes) * w00 + ((p10 >> 8) & kLowLanes) * w10 +
                                ((p01 >> 8) & kLowLanes) * w01 + ((p11 >> 8) & kLowLanes) * w11) &
                               kHighLanes;
    return low | high;
}

}  // namespace host
