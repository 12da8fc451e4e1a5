// The panel's frame cut into square tiles, and what changed between two
// frames as a set of those tiles. The view sends only changed tiles; how a
// change is found sits behind ChangeFinder, so comparing the pixels of two
// frames can give way to the rectangles the host's drawing reports.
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

class ChangeFinder {
  public:
    virtual ~ChangeFinder() = default;
    // Marks in `changed` every tile whose pixels may differ from `previous`
    // to `current` (frames of the same size as the set's grid).
    virtual void find(const host::Canvas& previous, const host::Canvas& current,
                      TileSet& changed) = 0;
};

// Compares the two frames tile by tile, row by row of each tile.
class TileComparison final : public ChangeFinder {
  public:
    void find(const host::Canvas& previous, const host::Canvas& current, TileSet& changed) override;
};

}  // namespace live
