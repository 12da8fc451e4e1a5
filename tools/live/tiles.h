// The panel's frame cut into square tiles, and what changed between two
// frames as a set of those tiles. The host's drawing says which rectangles
// it redrew; of the tiles they touch, those whose pixels differ from the
// frame before are the ones that changed (a needle's rectangle holds much
// that it did not move over). The view sends only changed tiles.
#pragma once

#include <cstddef>
#include <vector>

#include "host/bitmaps/canvas.h"

namespace live {

inline constexpr int kTileSize = 16;

struct TileRect {
    int x, y, width, height;  // in frame pixels; tiles at the right and bottom edges are cut short
    friend bool operator==(const TileRect&, const TileRect&) = default;
};

class TileSet {
  public:
    TileSet() = default;
    TileSet(int frame_width, int frame_height);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    std::size_t size() const { return marked_.size(); }
    std::size_t count() const { return count_; }
    bool empty() const { return count_ == 0; }

    bool marked(int column, int row) const;
    void mark(int column, int row);
    void mark_all();
    // Every tile that a rectangle of frame pixels touches (clipped to the frame).
    void mark_pixels(int x, int y, int width, int height);
    void add(const TileSet& other);  // the same grid
    void clear();

    // The marked tiles as rectangles of frame pixels, row by row, each run
    // of marked tiles in a row joined into one rectangle.
    std::vector<TileRect> rectangles() const;

  private:
    int frame_width_ = 0;
    int frame_height_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<unsigned char> marked_;
    std::size_t count_ = 0;
};

// Marks the tiles that `where` touches and whose pixels differ between the
// two frames (of the set's size).
void mark_differing(const host::Canvas& previous, const host::Canvas& current, int x, int y,
                    int width, int height, TileSet& changed);

}  // namespace live
