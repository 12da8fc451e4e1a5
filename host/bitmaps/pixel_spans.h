// Spans of premultiplied pixels laid onto a canvas, the loops every drawing
// of the host ends in: n pixels from `out` on copied, dimmed, composited
// "over" what is there or over one colour, seen through a mask, or set to
// one colour; and rectangles of a surface filled or copied span by span.
// The spans must not overlap their sources.
#pragma once

#include <cstdint>

#include "host/bitmaps/canvas.h"
#include "host/bitmaps/rect.h"
#include "host/bitmaps/surface.h"

namespace host {

// Brightness 256 draws colours as they are; less dims them, alpha unchanged.
inline constexpr std::uint32_t kFullBrightness = 256;

// Spans this short are set in place, pixel by pixel, without a call.
inline constexpr int kShortSpan = 16;

// n opaque pixels laid on the canvas: copied, or dimmed.
void copy_span(Pixel* __restrict out, const Pixel* __restrict in, int n, std::uint32_t brightness);
// n pixels of any coverage composited over the canvas.
void blend_span(Pixel* __restrict out, const Pixel* __restrict in, int n, std::uint32_t brightness);
// n pixels of any coverage laid over one colour: the canvas is not read.
void blend_on_span(Pixel* __restrict out, const Pixel* __restrict in, int n, Pixel under,
                   std::uint32_t brightness);
// n pixels each scaled by its mask's share (its alpha / 255), then
// composited over the canvas.
void masked_blend_span(Pixel* __restrict out, const Pixel* __restrict in,
                       const Pixel* __restrict mask, int n, std::uint32_t brightness);
// n pixels set to one colour.
void fill_span(Pixel* __restrict out, int n, Pixel colour);

// n pixels set to one colour: a few in place, more with the vector loop;
// none when n is not positive.
inline void fill_pixels(Pixel* out, int n, Pixel colour) {
    if (n <= 0) return;
    if (n <= kShortSpan) {
        for (int i = 0; i < n; ++i) out[i] = colour;
    } else {
        fill_span(out, n, colour);
    }
}

// Every pixel of the canvas set to one colour, several pixels a store.
void fill(Canvas& canvas, Pixel colour);
// The surface's pixels inside `clip` set to one colour.
void fill(const Surface& target, Pixel colour, const Rect& clip);

// The layer's pixels copied onto the surface inside `clip`; the layer's
// pixel (0, 0) is canvas pixel (left, top).
void copy_pixels(const Surface& target, const Canvas& layer, int left, int top, const Rect& clip);

}  // namespace host
