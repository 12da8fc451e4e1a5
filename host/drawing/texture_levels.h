// A picture as the host keeps it to draw at any size: the texture with its
// reductions, so that a picture drawn at 1 / sqrt(2) of its size or less is
// filtered from the reduced copy nearest in size. Each reduction is made
// once, the first time a drawing needs it, and kept: the install makes none,
// and a picture drawn again at a size it has been drawn at allocates nothing.
//
// A picture drawn through a map that only scales and shifts it (a face or an
// icon on a panel) is resampled once through that map into a picture that
// lands pixel on pixel, and drawn from then on run by run like a picture at
// its own size; the resampled pixels are the samples the filtered drawing
// makes, so the canvas gets the same pixels to the bit. It is kept until the
// picture is drawn through another map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "host/bitmaps/canvas.h"
#include "host/bitmaps/pixel_spans.h"
#include "host/bitmaps/rect.h"
#include "host/bitmaps/surface.h"
#include "host/bitmaps/texture.h"
#include "host/drawing/affine_drawing.h"
#include "host/drawing/flat_drawing.h"

namespace host {

class TextureLevels {
  public:
    TextureLevels() = default;
    explicit TextureLevels(Texture full) { levels_.push_back(std::move(full)); }

    const Texture& full() const { return levels_.front(); }
    bool empty() const { return levels_.empty() || levels_.front().empty(); }

    // Draws through the level whose pixels come nearest one canvas pixel.
    void draw(const Surface& target, const Affine& to_canvas, std::uint32_t brightness,
              const Rect& clip);
    void draw(Canvas& canvas, const Affine& to_canvas, std::uint32_t brightness = kFullBrightness);
    // Draws as draw(); where the picture lands pixel on pixel, with `under`
    // it lies on that colour alone (a face on the background), not yet laid
    // beneath its rectangle, and with `hidden` the columns a later drawing
    // copies over are left out of its runs (draw_flat()).
    void draw_on(const Surface& target, const Affine& to_canvas, const Pixel* under,
                 const RowHoles* hidden, std::uint32_t brightness, const Rect& clip);
    // Draws as draw(), each sample first scaled by the mask's share at its
    // pixel (its alpha / 255; nothing outside the mask's picture): the
    // picture seen through the mask.
    void draw_through(const Surface& target, const Affine& to_canvas, const FlatPicture& mask,
                      std::uint32_t brightness, const Rect& clip);
    // The canvas pixels drawing through the map may change.
    Rect reach(const Affine& to_canvas);
    // Where the map lays the picture pixel on pixel (at a whole-pixel place,
    // or once resampled), the picture as it lands; otherwise nothing.
    std::optional<FlatPicture> flat(const Affine& to_canvas);

    // The level a drawing through a map reads, and the map from that level's
    // pixels to the canvas.
    struct Level {
        const Texture* texture;
        Affine to_canvas;
    };
    Level level_for(const Affine& to_canvas);

    // The bytes of pixels kept: the picture, its reductions, its resampled copy.
    std::size_t bytes() const;

  private:
    struct Resampled {
        bool made = false;
        Affine map;  // from the full picture's pixels
        Texture texture;
        int left = 0, top = 0;
    };
    // The picture resampled for this map, made if it is not.
    const Resampled& resampled_for(const Affine& to_canvas);

    std::vector<Texture> levels_;
    Resampled resampled_;
};

}  // namespace host
