/*
 * Splits the rows of a picture into runs by alpha and answers questions about the resulting list.
 * find_runs walks each row from one run_end to the next and drops the transparent runs, which
 * leaves the list sorted by row and then by column. bounds_of and runs_of_rows depend on that row
 * order, so a list passed to them must keep it.
 */
#include "host/bitmaps/pixel_runs.h"

#include <algorithm>

namespace host {
namespace {

bool is_transparent(Pixel p) {
    return alpha_of(p) == 0;
}

bool is_opaque(Pixel p) {
    return alpha_of(p) == 255;
}

// Where the run that starts at row[x] ends: the first pixel past it of
// another coverage, or the end of the row.
int run_end(const Pixel* row, int x, int width) {
    const Pixel first = row[x];
    int end = x + 1;
    // Long runs are crossed four pixels at a time.
    if (is_transparent(first)) {
        // The OR of four pixels has alpha 0 just when all four do. The bound keeps the reads
        // inside the row, and the single steps below finish the last few pixels.
        while (end + 4 <= width &&
               is_transparent(row[end] | row[end + 1] | row[end + 2] | row[end + 3])) {
            end += 4;
        }
        while (end < width && is_transparent(row[end])) ++end;
    } else if (is_opaque(first)) {
        // The AND keeps alpha 255 just when all four have it: 255 & 254 is 254, which ends the
        // fast loop.
        while (end + 4 <= width &&
               is_opaque(row[end] & row[end + 1] & row[end + 2] & row[end + 3])) {
            end += 4;
        }
        while (end < width && is_opaque(row[end])) ++end;
    } else {
        while (end < width && !is_transparent(row[end]) && !is_opaque(row[end])) ++end;
    }
    return end;
}

}  // namespace

std::vector<PixelRun> find_runs(const Pixel* pixels, int width, int height, int stride) {
    std::vector<PixelRun> runs;
    // Most rows of a picture hold a run or two.
    runs.reserve(static_cast<std::size_t>(height) * 2);
    for (int y = 0; y < height; ++y) {
        const Pixel* row = pixels + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width;) {
            const int end = run_end(row, x, width);
            if (!is_transparent(row[x])) {
                runs.push_back(
                    PixelRun{.row = y, .begin = x, .length = end - x, .opaque = is_opaque(row[x])});
            }
            // run_end returns at least x + 1, so the loop moves on at each turn.
            x = end;
        }
    }
    return runs;
}

RunBounds bounds_of(std::span<const PixelRun> runs) {
    if (runs.empty()) return {};
    // The first and last runs give the rows, since the list is sorted by row; the columns need the
    // scan below.
    RunBounds bounds{.left = runs.front().begin,
                     .top = runs.front().row,
                     .right = runs.front().begin + runs.front().length,
                     .bottom = runs.back().row + 1};
    for (const PixelRun& run : runs) {
        bounds.left = std::min(bounds.left, run.begin);
        bounds.right = std::max(bounds.right, run.begin + run.length);
    }
    return bounds;
}

std::span<const PixelRun> runs_of_rows(std::span<const PixelRun> runs, int first_row, int end_row) {
    const auto before = [](const PixelRun& run, int row) { return run.row < row; };
    const auto first = std::lower_bound(runs.begin(), runs.end(), first_row, before);
    // Searching from first on gives an empty span, not a reversed one, when end_row is below
    // first_row. For runs in rows 0, 0, 2 and 5, the rows 1 up to 5 give the one run of row 2.
    const auto end = std::lower_bound(first, runs.end(), end_row, before);
    return {first, end};
}

}  // namespace host
