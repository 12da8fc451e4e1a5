/*
 * Keeps one byte per tile, row by row, beside a running count of the marked ones, so that asking
 * whether a set is empty costs no scan. Marks come from pixel rectangles, from another set or from
 * mark_differing, which compares two canvases under a redrawn rectangle. rectangles() then turns
 * the marks back into pixel areas, cut to the frame.
 */
#include "tools/live/tiles.h"

#include <cstring>

#include <algorithm>

namespace live {

// Rounded up, so a frame 100 pixels wide has (100 + 15) / 16 = 7 columns, the last 4 pixels wide.
TileSet::TileSet(int frame_width, int frame_height)
    : frame_width_(frame_width),
      frame_height_(frame_height),
      columns_((frame_width + kTileSize - 1) / kTileSize),
      rows_((frame_height + kTileSize - 1) / kTileSize),
      marked_(static_cast<std::size_t>(columns_) * rows_, 0) {}

// The caller keeps column and row within the grid; neither is checked.
bool TileSet::marked(int column, int row) const {
    return marked_[static_cast<std::size_t>(row) * columns_ + column] != 0;
}

void TileSet::mark(int column, int row) {
    unsigned char& tile = marked_[static_cast<std::size_t>(row) * columns_ + column];
    // Counted only on the first marking, so count_ stays the number of marked tiles however often
    // rectangles overlap.
    if (tile == 0) ++count_;
    tile = 1;
}

void TileSet::mark_all() {
    std::fill(marked_.begin(), marked_.end(), 1);
    count_ = marked_.size();
}

// right and bottom lie one past the last pixel, hence the minus one below: x 10 and width 22 end
// at 32, and (32 - 1) / 16 stops at column 1.
void TileSet::mark_pixels(int x, int y, int width, int height) {
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + width, frame_width_);
    const int bottom = std::min(y + height, frame_height_);
    if (left >= right || top >= bottom) return;
    for (int row = top / kTileSize; row <= (bottom - 1) / kTileSize; ++row) {
        for (int column = left / kTileSize; column <= (right - 1) / kTileSize; ++column) {
            mark(column, row);
        }
    }
}

// Tiles are matched by index, which means the same place only when both sets have the same
// columns.
void TileSet::add(const TileSet& other) {
    for (std::size_t i = 0; i < marked_.size() && i < other.marked_.size(); ++i) {
        if (other.marked_[i] != 0 && marked_[i] == 0) {
            marked_[i] = 1;
            ++count_;
        }
    }
}

void TileSet::clear() {
    std::fill(marked_.begin(), marked_.end(), 0);
    count_ = 0;
}

std::vector<TileRect> TileSet::rectangles() const {
    std::vector<TileRect> found;
    for (int row = 0; row < rows_; ++row) {
        int column = 0;
        while (column < columns_) {
            if (!marked(column, row)) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns_ && marked(column, row)) ++column;
            // For a run that ends at the last of 7 columns, 112 is cut to the frame's 100.
            const int x = first * kTileSize;
            const int y = row * kTileSize;
            found.push_back(TileRect{.x = x,
                                     .y = y,
                                     .width = std::min(column * kTileSize, frame_width_) - x,
                                     .height = std::min(y + kTileSize, frame_height_) - y});
        }
    }
    return found;
}

// A tile is compared whole even where the rectangle only touches it. Both canvases must have the
// same size, as one offset serves for both.
void mark_differing(const host::Canvas& previous, const host::Canvas& current, int x, int y,
                    int width, int height, TileSet& changed) {
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + width, current.width);
    const int bottom = std::min(y + height, current.height);
    if (right <= left || bottom <= top) return;
    for (int row = top / kTileSize; row * kTileSize < bottom; ++row) {
        const int tile_top = row * kTileSize;
        const int tile_bottom = std::min(tile_top + kTileSize, current.height);
        for (int column = left / kTileSize; column * kTileSize < right; ++column) {
            // Already known to differ, perhaps from an earlier rectangle, so its pixels need no
            // second look.
            if (changed.marked(column, row)) continue;
            const int tile_left = column * kTileSize;
            const std::size_t bytes =
                static_cast<std::size_t>(std::min(tile_left + kTileSize, current.width) -
                                         tile_left) *
                sizeof(host::Pixel);
            for (int line = tile_top; line < tile_bottom; ++line) {
                const std::size_t at = static_cast<std::size_t>(line) * current.width + tile_left;
                if (std::memcmp(&previous.pixels[at], &current.pixels[at], bytes) != 0) {
                    changed.mark(column, row);
                    break;
                }
            }
        }
    }
}

}  // namespace live
