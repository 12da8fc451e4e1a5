/*
 * Finds, row by row, the parts of a box that no picture will cover, and fills such parts with one
 * colour. spans_around() collects the covered column runs of a row, sorts them and sweeps left to
 * right, keeping the gaps; fill_spans() takes spans of that form and clips them to its surface.
 */
#include "host/gauge/background_plan.h"

#include <algorithm>
#include <utility>

#include "host/bitmaps/pixel_runs.h"
#include "host/bitmaps/pixel_spans.h"

namespace host {

void spans_around(const Rect& box, std::span<const Cover> covers, std::vector<RowSpan>& out) {
    out.clear();
    std::vector<std::pair<int, int>> covered;  // [begin, end) of the runs covered on one row
    for (int y = box.top; y < box.bottom; ++y) {
        covered.clear();
        for (const Cover& cover : covers) {
            const FlatPicture& picture = cover.picture;
            if (cover.on_background) {
                // Laid with every pixel of its rectangle written.
                const Rect laid = rectangle_of(picture);
                if (y >= laid.top && y < laid.bottom) covered.emplace_back(laid.left, laid.right);
                continue;
            }
            const int row = y - picture.top;
            for (const PixelRun& run : runs_of_rows(picture.texture->runs, row, row + 1)) {
                if (run.opaque) {
                    covered.emplace_back(picture.left + run.begin,
                                         picture.left + run.begin + run.length);
                }
            }
        }
        // The sweep below needs the runs by their left end; they come in picture order and may
        // overlap.
        std::sort(covered.begin(), covered.end());
        int x = box.left;
        // With box columns 0 to 10 and runs [2, 5) and [4, 7), the gaps are [0, 2) and [7, 10).
        for (const auto& [begin, end] : covered) {
            if (begin > x) {
                out.push_back(RowSpan{.y = y, .left = x, .right = std::min(begin, box.right)});
            }
            // A run lying inside an earlier one ends sooner and must not pull x back.
            x = std::max(x, end);
            if (x >= box.right) break;
        }
        if (x < box.right) out.push_back(RowSpan{.y = y, .left = x, .right = box.right});
    }
}

void fill_spans(const Surface& target, Pixel colour, std::span<const RowSpan> spans) {
    for (const RowSpan& span : spans) {
        if (span.y < target.area.top || span.y >= target.area.bottom) continue;
        const int left = std::max(span.left, target.area.left);
        const int right = std::min(span.right, target.area.right);
        if (left < right) fill_pixels(target.at(left, span.y), right - left, colour);
    }
}

}  // namespace host
