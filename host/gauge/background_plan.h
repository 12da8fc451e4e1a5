// Where a frame drawn from nothing lays its background: the canvas around
// the faces that land pixel on pixel. Beneath a face's opaque runs nothing
// need be laid, since the face is copied over whatever lies there; a face on
// the background alone is laid with every pixel of its rectangle written
// (TextureLevels::draw_on()), its transparent ones set to the background, so
// nothing need be laid beneath any of it. The plan is worked out once for a
// set of faces and kept while they stay where they are.
#pragma once

#include <span>
#include <vector>

#include "host/bitmaps/canvas.h"
#include "host/bitmaps/rect.h"
#include "host/bitmaps/surface.h"
#include "host/drawing/flat_drawing.h"

namespace host {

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
    friend bool operator==(const Cover&, const Cover&) = default;
};

// The spans of the box that a frame must fill with its background before
// the pictures are laid: all but their opaque runs, and all but the whole
// rectangle of a picture on the background alone.
void spans_around(const Rect& box, std::span<const Cover> covers, std::vector<RowSpan>& out);

// The spans' pixels that lie on the surface set to the colour.
void fill_spans(const Surface& target, Pixel colour, std::span<const RowSpan> spans);

}  // namespace host
