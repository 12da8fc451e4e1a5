// The same pictures composited by cairo, every frame drawn from nothing:
// each drawn through the map the host draws it with, filtered with the
// filter given, the sprite's card seen through its window. What the host's
// drawing is measured against.
#pragma once

#include <cairo.h>

#include <map>
#include <vector>

#include "bench/drawing/element_placement.h"
#include "host/bitmaps/canvas.h"

namespace bench {

class CairoReplica {
  public:
    CairoReplica(int width, int height, host::Pixel background, cairo_filter_t filter);
    ~CairoReplica();
    CairoReplica(const CairoReplica&) = delete;
    CairoReplica& operator=(const CairoReplica&) = delete;

    // Adds pictures to be drawn after those already added.
    void add(const std::vector<PlacedPicture>& pictures);
    // The background, then every picture in order.
    void draw();
    // What the last draw made, in the host's pixel layout.
    host::Canvas canvas() const;

  private:
    struct Layer {
        cairo_pattern_t* picture;
        cairo_pattern_t* window;  // null: drawn whole
        double window_box[4];     // x, y, width, height on the canvas
    };

    cairo_surface_t* surface_of(const host::Texture& texture);
    cairo_pattern_t* pattern_for(const host::Texture& texture, const host::Affine& to_canvas);

    host::Pixel background_;
    cairo_filter_t filter_;
    cairo_surface_t* target_;
    cairo_t* cr_;
    std::map<const host::Texture*, cairo_surface_t*> surfaces_;
    std::vector<Layer> layers_;
};

}  // namespace bench
