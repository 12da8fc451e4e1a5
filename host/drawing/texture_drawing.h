// Drawing a texture onto a canvas through any affine map (placement,
// scaling, rotation) with bilinear filtering and premultiplied "over"
// compositing. Coordinates are continuous: pixel (i, j) covers the square
// from (i, j) to (i + 1, j + 1), its centre at (i + 0.5, j + 0.5).
#pragma once

#include <cstdint>
#include <vector>

#include "host/bitmaps/canvas.h"
#include "host/bitmaps/texture.h"

namespace host {

// Maps texture coordinates (u, v) to canvas coordinates:
// x = xx u + xy v + tx, y = yx u + yy v + ty.
struct Affine {
    double xx = 1.0, xy = 0.0, tx = 0.0;
    double yx = 0.0, yy = 1.0, ty = 0.0;
};

// Brightness 256 draws colours as they are; less dims them, alpha unchanged.
inline constexpr std::uint32_t kFullBrightness = 256;

void draw_texture(Canvas& canvas, const Texture& texture, const Affine& to_canvas,
                  std::uint32_t brightness = kFullBrightness);

// A texture with its reductions, so that a picture drawn at 1 / sqrt(2) of
// its size or less is filtered from the reduced copy nearest in size. Each
// reduction is made once, the first time a drawing needs it, and kept: the
// install makes none, and a picture drawn again at a size it has been drawn
// at allocates nothing.
class TextureLevels {
  public:
    TextureLevels() = default;
    explicit TextureLevels(Texture full) { levels_.push_back(std::move(full)); }

    const Texture& full() const { return levels_.front(); }
    bool empty() const { return levels_.empty() || levels_.front().empty(); }
    // Draws through the level whose pixels come nearest one canvas pixel.
    void draw(Canvas& canvas, const Affine& to_canvas, std::uint32_t brightness = kFullBrightness);

  private:
    std::vector<Texture> levels_;
};

// canvas = layer over canvas, the layer's top-left at (x, y).
void composite(Canvas& canvas, const Canvas& layer, int x, int y,
               std::uint32_t brightness = kFullBrightness);

// Keeps of each layer pixel the share the mask's alpha gives.
void apply_mask(Canvas& layer, const Canvas& mask);

// Every pixel of the canvas set to one colour, several pixels a store.
void fill(Canvas& canvas, Pixel colour);

}  // namespace host
