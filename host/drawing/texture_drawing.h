// Drawing a texture onto a canvas through any affine map (placement,
// scaling, rotation) with bilinear filtering and premultiplied "over"
// compositing. Coordinates are continuous: pixel (i, j) covers the square
// from (i, j) to (i + 1, j + 1), its centre at (i + 0.5, j + 0.5).
//
// Every drawing can be clipped to a rectangle of the canvas: inside it the
// pixels are exactly those of the whole drawing, to the bit (each sample
// position is worked out as the whole drawing works it out), and outside it
// nothing is touched. So a frame can redraw only the rectangles that changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "host/bitmaps/canvas.h"
#include "host/bitmaps/rect.h"
#include "host/bitmaps/surface.h"
#include "host/bitmaps/texture.h"

namespace host {

// Maps texture coordinates (u, v) to canvas coordinates:
// x = xx u + xy v + tx, y = yx u + yy v + ty.
struct Affine {
    double xx = 1.0, xy = 0.0, tx = 0.0;
    double yx = 0.0, yy = 1.0, ty = 0.0;
    friend bool operator==(const Affine&, const Affine&) = default;
};

// Brightness 256 draws colours as they are; less dims them, alpha unchanged.
inline constexpr std::uint32_t kFullBrightness = 256;

// Draws onto the surface, only inside `clip`.
void draw_texture(const Surface& target, const Texture& texture, const Affine& to_canvas,
                  std::uint32_t brightness, const Rect& clip);
void draw_texture(Canvas& canvas, const Texture& texture, const Affine& to_canvas,
                  std::uint32_t brightness = kFullBrightness);

// The box of canvas pixels that drawing the texture through the map may
// change, whatever canvas it is drawn onto.
Rect texture_reach(const Texture& texture, const Affine& to_canvas);

// On each canvas row from `top` on, columns [first, second) of it.
struct RowHoles {
    int top = 0;
    std::vector<std::pair<int, int>> holes;
};

// A picture that lands pixel on pixel: its texture's pixel (0, 0) on canvas
// pixel (left, top).
struct FlatPicture {
    const Texture* texture;
    int left;
    int top;
};

// A texture with its reductions, so that a picture drawn at 1 / sqrt(2) of
// its size or less is filtered from the reduced copy nearest in size. Each
// reduction is made once, the first time a drawing needs it, and kept: the
// install makes none, and a picture drawn again at a size it has been drawn
// at allocates nothing.
//
// A picture drawn through a map that only scales and shifts it (a face or an
// icon on a panel) is resampled once through that map into a picture that
// lands pixel on pixel, and drawn from then on run by run like a picture at
// its own size; the resampled pixels are the samples the filtered drawing
// makes, so the canvas gets the same pixels to the bit. It is kept until the
// picture is drawn through another map.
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
    // beneath its rectangle: each row of the rectangle is written once, its transparent
    // pixels set to the colour and its partly covering ones laid over it
    // without the canvas being read; with `hidden` the columns a later
    // drawing copies over are left out of its runs.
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
    // The level a drawing through the map reads, and the map from that
    // level's pixels to the canvas.
    const Texture& level_for(const Affine& to_canvas, Affine* level_map);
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

// Whether the map lays texels pixel on pixel: scale 1, whole-pixel offsets.
bool whole_pixel_placement(const Affine& m);
// Whether the map only scales and shifts (no turn, no shear).
bool axis_aligned(const Affine& m);

// The layer's pixels copied onto the surface inside `clip`; the layer's
// pixel (0, 0) is canvas pixel (left, top).
void copy_pixels(const Surface& target, const Canvas& layer, int left, int top, const Rect& clip);

// Every pixel of the canvas set to one colour, several pixels a store.
void fill(Canvas& canvas, Pixel colour);
void fill(const Surface& target, Pixel colour, const Rect& clip);

// Pixels left to right on one canvas row: columns [left, right) of row y.
struct RowSpan {
    int y;
    int left;
    int right;
};
// A picture about to be laid on the canvas, and whether it lies on the
// background alone (then it is laid with draw_on()).
struct Cover {
    FlatPicture picture;
    bool on_background;
};
// The spans of the box that a frame must fill with its background before
// the pictures are laid: all but their opaque runs (which need nothing
// beneath them), and all but the whole rectangle of a picture on the
// background alone (which is laid with draw_on(), every pixel of its
// rectangle written once: its transparent ones set to the background).
void spans_around(const Rect& box, std::span<const Cover> covers, std::vector<RowSpan>& out);
void fill_spans(const Surface& target, Pixel colour, std::span<const RowSpan> spans);

}  // namespace host
