/*
 * Lays pictures that land pixel on pixel, without resampling. draw_flat clips the picture to a box
 * and walks its runs, lay_run_at cuts a row's hole out of each run, and lay_run picks the cheapest
 * way to write the pieces. Given a colour beneath, draw_flat also fills the gaps between runs,
 * which relies on the runs being sorted by row and then by column. draw_flat_through uses no runs
 * and blends a picture through a mask row by row.
 */
#include "host/drawing/flat_drawing.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>

#include "host/bitmaps/pixel_runs.h"
#include "host/bitmaps/pixel_spans.h"

namespace host {
namespace {

// n pixels of one run laid on the canvas.
[[gnu::always_inline]] inline void lay_run(Pixel* out, const Pixel* in, int n, bool opaque,
                                           const Pixel* under, std::uint32_t brightness) {
    // Cutting out a hole can leave an empty piece on either side, and a negative n would become a
    // huge size in memcpy.
    if (n <= 0) return;
    if (opaque && brightness >= kFullBrightness) {
        std::memcpy(out, in, static_cast<std::size_t>(n) * sizeof(Pixel));
    } else if (opaque) {
        copy_span(out, in, n, brightness);
    } else if (under != nullptr) {
        // Blending over the given colour spares reading the canvas, whose old pixels therefore do
        // not matter here.
        blend_on_span(out, in, n, *under, brightness);
    } else {
        blend_span(out, in, n, brightness);
    }
}

// One run, or the columns [begin, end) of it, laid at row y, less the hole
// `hidden` names in that row.
[[gnu::always_inline]] inline void lay_run_at(const Surface& target, const Texture& texture,
                                              const PixelRun& run, int left, int y, int begin,
                                              int end, const Pixel* under, const RowHoles* hidden,
                                              std::uint32_t brightness) {
    const Pixel* in = texture.row(run.row) + begin;
    Pixel* out = target.at(left + begin, y);
    // A row above the hole table wraps to a huge index here, but the test of y against top below
    // rejects it before it is used.
    const std::size_t hole_row = static_cast<std::size_t>(y - (hidden ? hidden->top : 0));
    if (hidden == nullptr || y < hidden->top || hole_row >= hidden->holes.size()) {
        lay_run(out, in, end - begin, run.opaque, under, brightness);
        return;
    }
    // The run, less the row's hole: a piece before it and one after it.
    const auto [hole_begin, hole_end] = hidden->holes[hole_row];
    // Holes are in canvas columns and runs in texture columns, hence the subtraction of left. With
    // left 10, a run [0, 20) and a hole [15, 18), the pieces are [0, 5) and [8, 20). A hole beyond
    // the run clamps to its end, leaving the first piece whole and the second empty.
    const int cut_begin = std::clamp(hole_begin - left, begin, end);
    const int cut_end = std::clamp(hole_end - left, cut_begin, end);
    lay_run(out, in, cut_begin - begin, run.opaque, under, brightness);
    lay_run(out + (cut_end - begin), in + (cut_end - begin), end - cut_end, run.opaque, under,
            brightness);
}

}  // namespace

Rect cover_of(const FlatPicture& picture) {
    const RunBounds& cover = picture.texture->cover;
    return Rect{.left = picture.left + cover.left,
                .top = picture.top + cover.top,
                .right = picture.left + cover.right,
                .bottom = picture.top + cover.bottom};
}

Rect rectangle_of(const FlatPicture& picture) {
    return Rect{.left = picture.left,
                .top = picture.top,
                .right = picture.left + picture.texture->width,
                .bottom = picture.top + picture.texture->height};
}

void draw_flat(const Surface& target, const FlatPicture& picture, std::uint32_t brightness,
               const Rect& clip, const Pixel* under, const RowHoles* hidden) {
    const Texture& texture = *picture.texture;
    const int left = picture.left;
    const int top = picture.top;
    // Laid on a colour, every pixel of the picture's rectangle is written.
    const Rect laid = under != nullptr ? rectangle_of(picture) : cover_of(picture);
    // Runs are cut to this box before any pointer is made from them, so writes stay inside both
    // the clip and the surface.
    const Rect box = intersection(intersection(clip, target.area), laid);
    if (box.empty()) return;
    const std::span<const PixelRun> runs =
        runs_of_rows(texture.runs, box.top - top, box.bottom - top);
    if (under == nullptr) {
        for (const PixelRun& run : runs) {
            // Box edges are moved into texture columns: with left 10 and a box from 15 to 30, a
            // run [0, 40) is cut to [5, 20).
            const int begin = std::max(run.begin, box.left - left);
            const int end = std::min(run.begin + run.length, box.right - left);
            if (begin < end) {
                lay_run_at(target, texture, run, left, top + run.row, begin, end, nullptr, hidden,
                           brightness);
            }
        }
        return;
    }
    // r carries on from row to row, so the runs are passed over once in all. A row without runs is
    // simply filled with the colour.
    std::size_t r = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        int x = box.left;  // filled or laid up to here
        for (; r < runs.size() && top + runs[r].row == y; ++r) {
            const PixelRun& run = runs[r];
            const int begin = std::max(run.begin, box.left - left);
            const int end = std::min(run.begin + run.length, box.right - left);
            // A run outside the box leaves x where it is, so the next fill still covers that
            // stretch.
            if (begin >= end) continue;
            // Fills the gap before the run. With left 10, a box from 10 to 30 and a run [5, 12),
            // five pixels are filled from 10, the run covers 15 to 22, and the fill after the loop
            // covers 22 to 30.
            fill_pixels(target.at(x, y), left + begin - x, *under);
            lay_run_at(target, texture, run, left, y, begin, end, under, hidden, brightness);
            x = left + end;
        }
        if (x < box.right) fill_pixels(target.at(x, y), box.right - x, *under);
    }
}

void draw_flat_through(const Surface& target, const FlatPicture& picture, const FlatPicture& mask,
                       std::uint32_t brightness, const Rect& clip) {
    // Keeping the box within both covers means that each row read below lies inside the picture
    // and the mask alike.
    const Rect box = intersection(intersection(intersection(clip, target.area), cover_of(picture)),
                                  cover_of(mask));
    for (int y = box.top; y < box.bottom; ++y) {
        // Each texture is offset by its own corner so that both pointers name the same canvas
        // pixel: at column 40, a picture at 30 is read from column 10 and a mask at 35 from column
        // 5.
        masked_blend_span(target.at(box.left, y),
                          picture.texture->row(y - picture.top) + (box.left - picture.left),
                          mask.texture->row(y - mask.top) + (box.left - mask.left), box.width(),
                          brightness);
    }
}

}  // namespace host
