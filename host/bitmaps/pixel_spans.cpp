/*
 * Copies, blends and fills runs of pixels, and applies the same work to clipped rectangles row by
 * row. The span functions that take a brightness test it once, before the loop, so that the loop
 * body stays free of branches and full brightness skips the dimming. They trust their caller for n
 * and the pointers, while the rectangle functions clip first and take both from the clipped box.
 */
#include "host/bitmaps/pixel_spans.h"

#include <cstddef>
#include <cstring>

#include "host/bitmaps/pixel_arithmetic.h"

namespace host {

HOST_PIXEL_LOOP void copy_span(Pixel* __restrict out, const Pixel* __restrict in, int n,
                               std::uint32_t brightness) {
    if (brightness >= kFullBrightness) {
        std::memcpy(out, in, static_cast<std::size_t>(n) * sizeof(Pixel));
        return;
    }
    for (int i = 0; i < n; ++i) out[i] = dimmed(in[i], brightness);
}

HOST_PIXEL_LOOP void blend_span(Pixel* __restrict out, const Pixel* __restrict in, int n,
                                std::uint32_t brightness) {
    if (brightness >= kFullBrightness) {
        for (int i = 0; i < n; ++i) out[i] = over(out[i], in[i]);
        return;
    }
    // The source is dimmed before it is composited, so what lies beneath keeps its brightness. Its
    // alpha is unchanged, so it hides as much as it would undimmed.
    for (int i = 0; i < n; ++i) out[i] = over(out[i], dimmed(in[i], brightness));
}

HOST_PIXEL_LOOP void blend_on_span(Pixel* __restrict out, const Pixel* __restrict in, int n,
                                   Pixel under, std::uint32_t brightness) {
    if (brightness >= kFullBrightness) {
        for (int i = 0; i < n; ++i) out[i] = over(under, in[i]);
        return;
    }
    for (int i = 0; i < n; ++i) out[i] = over(under, dimmed(in[i], brightness));
}

HOST_PIXEL_LOOP void masked_blend_span(Pixel* __restrict out, const Pixel* __restrict in,
                                       const Pixel* __restrict mask, int n,
                                       std::uint32_t brightness) {
    if (brightness >= kFullBrightness) {
        for (int i = 0; i < n; ++i) out[i] = over(out[i], scaled(in[i], alpha_of(mask[i])));
        return;
    }
    for (int i = 0; i < n; ++i) {
        // The mask scales alpha along with the colours, which keeps the pixel premultiplied: an
        // opaque pixel under mask alpha 128 gets alpha 128, and under mask alpha 0 it becomes 0
        // and leaves the canvas as it was.
        out[i] = over(out[i], dimmed(scaled(in[i], alpha_of(mask[i])), brightness));
    }
}

HOST_PIXEL_LOOP void fill_span(Pixel* __restrict out, int n, Pixel colour) {
    for (int i = 0; i < n; ++i) out[i] = colour;
}

HOST_PIXEL_LOOP void fill(Canvas& canvas, Pixel colour) {
    Pixel* const pixels = canvas.pixels.data();
    const std::size_t count = canvas.pixels.size();
    for (std::size_t i = 0; i < count; ++i) pixels[i] = colour;
}

void fill(const Surface& target, Pixel colour, const Rect& clip) {
    // The clip may reach past the surface. When the two share no pixel the box is all zero and the
    // loop makes no turn.
    const Rect box = intersection(clip, target.area);
    for (int y = box.top; y < box.bottom; ++y) {
        fill_span(target.at(box.left, y), box.width(), colour);
    }
}

void copy_pixels(const Surface& target, const Canvas& layer, int left, int top, const Rect& clip) {
    // Clipping to the layer's own rectangle as well keeps the source indices below inside the
    // layer. With left = -3 and a box starting at column 0, reading starts at layer column 3.
    const Rect box = intersection(
        intersection(clip, target.area),
        Rect{.left = left, .top = top, .right = left + layer.width, .bottom = top + layer.height});
    for (int y = box.top; y < box.bottom; ++y) {
        const Pixel* in =
            &layer.pixels[static_cast<std::size_t>(y - top) * layer.width + (box.left - left)];
        // Replaces the target's pixels, alpha included; transparent layer pixels overwrite too.
        std::memcpy(target.at(box.left, y), in,
                    static_cast<std::size_t>(box.width()) * sizeof(Pixel));
    }
}

}  // namespace host
