// Where a picture covers anything, found once when the picture is made: the
// runs of opaque pixels and of partly covering ones, row by row and left to
// right in each row, the transparent pixels between them left out. A picture
// placed pixel on pixel is drawn run by run: opaque runs copied whole, partly
// covering ones blended, the rest skipped.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/bitmaps/canvas.h"

namespace host {

struct PixelRun {
    std::int32_t row;
    std::int32_t begin;   // the first pixel's column
    std::int32_t length;  // pixels
    bool opaque;          // every pixel opaque; else every pixel partly covering
};

// The smallest box holding every run: columns [left, right), rows
// [top, bottom). All zero when there is no run.
struct RunBounds {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The runs of `height` rows of `width` pixels, rows `stride` pixels apart.
std::vector<PixelRun> find_runs(const Pixel* pixels, int width, int height, int stride);

RunBounds bounds_of(std::span<const PixelRun> runs);

// The runs of rows first_row up to end_row, of runs in the order find_runs gives them.
std::span<const PixelRun> runs_of_rows(std::span<const PixelRun> runs, int first_row, int end_row);

}  // namespace host
