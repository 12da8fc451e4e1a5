/*
 * Draws a frame of several gauges onto one canvas, either whole or only where something changed
 * since the last frame. Both ways first bring the record of each gauge up to date: where its
 * elements reach, how they look and the layer kept for it. The partial way collects the changed
 * rectangles, lays the background where no kept layer will be copied, and has each gauge draw its
 * part. The full way lays the background only around the flat faces. Both end by remembering the
 * canvas, background and lighting, which tell the next draw() whether it may be partial.
 */
#include "host/gauge/frame_drawing.h"

#include <optional>

#include "host/bitmaps/pixel_spans.h"
#include "host/drawing/kept_layer.h"

namespace host {
namespace {

Rect whole(Size size) {
    return Rect{.left = 0, .top = 0, .right = size.width, .bottom = size.height};
}

}  // namespace

// Compares a gauge with its record from the last frame, element by element, and overwrites the
// record with what stands now. With damage set, a changed element adds two rectangles: where it
// was, so that it is wiped there, and where it is.
void FrameDrawer::note_gauge(DrawnGauge& drawn, const PlacedGauge& placed, bool damage) {
    GaugeState& state = placed.gauge->state();
    const std::size_t count = state.elements.size();
    // A gauge moved, or installed anew, is redrawn where it was and where it is.
    const bool anew = drawn.gauge != placed.gauge || drawn.tree != state.installs ||
                      !(drawn.placement == placed.placement) || drawn.looks.size() != count;
    // Must run before the record is overwritten below: reach still holds the last frame's
    // rectangles, also those of elements the new tree no longer has.
    if (anew && damage) damage_.insert(damage_.end(), drawn.reach.begin(), drawn.reach.end());
    drawn.gauge = placed.gauge;
    drawn.tree = state.installs;
    drawn.placement = placed.placement;
    drawn.looks.resize(count);
    drawn.reach.resize(count);
    bool changed = anew;
    for (std::size_t i = 0; i < count; ++i) {
        ELEMENT_HEADER& element = *state.elements[i];
        ElementState& element_state = state.states[i];
        const ElementLook look = look_of(element, element_state);
        if (anew || !(drawn.looks[i] == look)) {
            const Rect now = element_reach(element, element_state, placed.placement);
            if (damage) {
                // When anew, the old rectangles were added above, and reach[i] may be an empty
                // slot fresh from the resize.
                if (!anew) damage_.push_back(drawn.reach[i]);
                damage_.push_back(now);
            }
            drawn.looks[i] = look;
            drawn.reach[i] = now;
            changed = true;
        }
    }
    if (!changed) return;
    // Starts from the kept layer's area, so that extent covers the layer as well as each element.
    // reached_before relies on it: a rectangle clear of extent is clear of each reach.
    drawn.extent = state.layer.area;
    for (const Rect& reach : drawn.reach) drawn.extent = bounding(drawn.extent, reach);
}

// With everything set, the caller redraws the whole canvas and no damage is collected. Otherwise
// gauges_ is not resized and must already hold a record for each gauge.
void FrameDrawer::note_gauges(std::span<const PlacedGauge> gauges, Size canvas, Lighting lighting,
                              Pixel background, bool everything) {
    if (everything) {
        // Every record forgotten, its room kept.
        gauges_.resize(gauges.size());
        // A record without a gauge matches no placed gauge, so note_gauge takes each one as new
        // and measures its elements again.
        for (DrawnGauge& drawn : gauges_) drawn.gauge = nullptr;
    }
    for (std::size_t g = 0; g < gauges.size(); ++g) {
        GaugeState& state = gauges[g].gauge->state();
        // Comes before note_gauge, which reads the area of this layer.
        keep_layer(state.layer, state.elements, state.states, state.installs, gauges[g].placement,
                   lighting, background, canvas);
        note_gauge(gauges_[g], gauges[g], !everything);
    }
}

// Whether an earlier gauge, one drawn beneath this one, has an element touching rect. The extent
// is only a quick way out: as a bounding box it can overlap rect where no element does.
bool FrameDrawer::reached_before(std::size_t gauge, const Rect& rect) const {
    for (std::size_t g = 0; g < gauge; ++g) {
        if (!overlap(gauges_[g].extent, rect)) continue;
        for (const Rect& reach : gauges_[g].reach) {
            if (overlap(reach, rect)) return true;
        }
    }
    return false;
}

// A usable layer takes the place of the background fill in draw(), so nothing drawn earlier may
// lie beneath it. Only the part of rect inside the gauge's extent counts; if that part is empty
// the answer is false.
bool FrameDrawer::layer_usable(std::size_t gauge, const Rect& rect) const {
    const Rect cut = intersection(rect, gauges_[gauge].extent);
    return !cut.empty() && !reached_before(gauge, cut);
}

// Redraws only the damaged rectangles while the last frame still stands on the canvas, else the
// whole canvas as one rectangle. The list returned is damage_ itself, which the next frame
// empties.
const std::vector<Rect>& FrameDrawer::draw(Canvas& canvas, std::span<const PlacedGauge> gauges,
                                           Pixel background, Lighting lighting) {
    const Size size{canvas.width, canvas.height};
    // The pixel pointer is compared besides the canvas address, because a canvas can get new pixel
    // storage and stay at the same address.
    bool everything = !drawn_ || &canvas != canvas_ || canvas.pixels.data() != pixels_ ||
                      !(size == size_) || background != background_ || lighting != lighting_ ||
                      gauges.size() != gauges_.size();
    // Gauges are compared by position, so two that swapped places in the drawing order also bring
    // on a whole frame. Testing everything first keeps gauges_[g] in range when the counts differ.
    for (std::size_t g = 0; !everything && g < gauges.size(); ++g) {
        everything = gauges_[g].gauge != gauges[g].gauge;
    }
    damage_.clear();
    note_gauges(gauges, size, lighting, background, everything);
    if (everything) {
        damage_.push_back(whole(size));
    } else {
        for (Rect& rect : damage_) rect = intersection(rect, whole(size));
        merge_overlapping(damage_);
    }

    // Where each gauge's kept layer may be copied; the background wherever
    // no layer is.
    const std::size_t rects = damage_.size();
    // One row of flags per gauge, one flag per rectangle: with 3 rectangles, gauge 1 and rectangle
    // 2 meet at index 1 * 3 + 2 = 5.
    usable_.assign(gauges.size() * rects, 0);
    const Surface surface = surface_of(canvas);
    for (std::size_t r = 0; r < rects; ++r) {
        // pieces_ is what still needs background. Each usable layer takes its area out: from
        // columns 0 to 100, a layer of full height over 20 to 80 leaves 0 to 20 and 80 to 100.
        pieces_.assign(1, damage_[r]);
        for (std::size_t g = 0; g < gauges.size(); ++g) {
            const KeptLayer& layer = gauges[g].gauge->state().layer;
            if (layer.area.empty() || !overlap(layer.area, damage_[r])) continue;
            if (!layer_usable(g, intersection(damage_[r], layer.area))) continue;
            usable_[g * rects + r] = 1;
            scratch_.clear();
            for (const Rect& piece : pieces_) subtract(piece, layer.area, scratch_);
            pieces_.swap(scratch_);
        }
        for (const Rect& piece : pieces_) fill(surface, background, piece);
    }

    for (std::size_t g = 0; g < gauges.size(); ++g) {
        GaugeState& state = gauges[g].gauge->state();
        const FramePart part{
            .rects = damage_,
            .layer_usable = std::span<const std::uint8_t>(usable_).subspan(g * rects, rects),
            .layer = state.layer.area.empty() ? nullptr : &state.layer,
            .reach = gauges_[g].reach};
        // element_list_plot raises plots after drawing, so an unchanged count after the routine
        // means that nothing was drawn.
        const std::uint64_t plots = state.plots;
        gauges[g].gauge->draw(DrawTarget{.canvas = &canvas,
                                         .placement = gauges[g].placement,
                                         .lighting = lighting,
                                         .only = nullptr,
                                         .part = &part});
        // A draw routine that drew nothing leaves the background where its
        // layer was to be copied, as a whole frame would.
        if (state.plots == plots) {
            for (std::size_t r = 0; r < rects; ++r) {
                if (part.layer_usable[r] != 0) {
                    fill(surface, background, intersection(damage_[r], state.layer.area));
                }
            }
        }
    }
    remember(canvas, background, lighting);
    return damage_;
}

// Draws the whole canvas whatever has changed. The records are made anew here too, so a later
// draw() onto the same canvas can be partial.
void FrameDrawer::draw_full(Canvas& canvas, std::span<const PlacedGauge> gauges, Pixel background,
                            Lighting lighting) {
    const Size size{canvas.width, canvas.height};
    damage_.clear();
    note_gauges(gauges, size, lighting, background, true);
    // The faces that land pixel on pixel are copied over whatever lies
    // beneath their opaque runs: the background is laid only around them. A
    // face on the background alone is laid over the background's colour, so
    // none of its pixels needs the background laid first.
    covers_.clear();
    for (std::size_t g = 0; g < gauges.size(); ++g) {
        GaugeState& state = gauges[g].gauge->state();
        DrawnGauge& drawn = gauges_[g];
        // Set up afresh for each full frame: the on pointer set below leads to this call's own
        // background parameter and holds only until the call returns.
        drawn.face = FaceLaying{};
        if (state.elements.empty()) continue;
        note_hidden_face(drawn, gauges[g]);
        const auto face = flat_picture(*state.elements[0], state.states[0], gauges[g].placement);
        if (!face) continue;
        const bool alone = !reached_before(g, cover_of(*face));
        drawn.face.on = alone ? &background : nullptr;
        covers_.push_back(Cover{.picture = *face, .on_background = alone});
    }
    // The plan depends on the canvas size and the covers alone, so it is kept while both stay the
    // same; the colour comes in only when the spans are filled.
    if (!(size == planned_size_) || covers_ != planned_covers_) {
        spans_around(whole(size), covers_, fill_plan_);
        planned_covers_ = covers_;
        planned_size_ = size;
    }
    const Surface surface = surface_of(canvas);
    fill_spans(surface, background, fill_plan_);

    bool every_face_drawn = true;
    for (std::size_t g = 0; g < gauges.size(); ++g) {
        GaugeState& state = gauges[g].gauge->state();
        const std::uint64_t plots = state.plots;
        gauges[g].gauge->draw(DrawTarget{.canvas = &canvas,
                                         .placement = gauges[g].placement,
                                         .lighting = lighting,
                                         .only = nullptr,
                                         .face = &gauges_[g].face});
        every_face_drawn = every_face_drawn && state.plots != plots;
    }
    if (!every_face_drawn && !covers_.empty()) {
        // A draw routine drew nothing where the background was left out: the
        // frame is drawn again with the background everywhere beneath.
        fill(canvas, background);
        for (const PlacedGauge& placed : gauges) {
            // This overload passes no face laying, so nothing is left out on account of the
            // covers. The draw routines run a second time for this frame.
            placed.gauge->draw(canvas, placed.placement, lighting);
        }
    }
    remember(canvas, background, lighting);
}

// Notes where a still element laid flat over the face hides it. Element 0 is the face itself, so
// the search starts at 1 and stops at the first element that fits.
void FrameDrawer::note_hidden_face(DrawnGauge& drawn, const PlacedGauge& placed) {
    GaugeState& state = placed.gauge->state();
    std::optional<FlatPicture> cover;
    for (std::size_t i = 1; i < state.elements.size() && !cover; ++i) {
        if (!is_still(*state.elements[i])) continue;
        cover = flat_picture(*state.elements[i], state.states[i], placed.placement);
    }
    if (!cover) return;
    if (*cover != drawn.hidden_by) {
        drawn.hidden_by = *cover;
        const Texture& texture = *cover->texture;
        drawn.hidden.top = cover->top;
        drawn.hidden.holes.assign(static_cast<std::size_t>(texture.height), {0, 0});
        for (const PixelRun& run : texture.runs) {
            auto& hole = drawn.hidden.holes[static_cast<std::size_t>(run.row)];
            // Each row keeps one hole, its longest opaque run, as begin and end columns on the
            // canvas. With left at 100, a run of 10 from 5 and one of 40 from 30 give {130, 170};
            // of two equally long runs the first stays.
            if (run.opaque && run.length > hole.second - hole.first) {
                hole = {cover->left + run.begin, cover->left + run.begin + run.length};
            }
        }
    }
    // Needed even when the holes are unchanged, as draw_full has just cleared the face laying.
    drawn.face.hidden = &drawn.hidden;
}

// The canvas and pixel pointers are kept for comparison and not followed, so the canvas may be
// gone by the next frame.
void FrameDrawer::remember(const Canvas& canvas, Pixel background, Lighting lighting) {
    drawn_ = true;
    canvas_ = &canvas;
    pixels_ = canvas.pixels.data();
    size_ = Size{canvas.width, canvas.height};
    background_ = background;
    lighting_ = lighting;
}

std::size_t kept_layer_bytes(const Gauge& gauge) {
    return gauge.state().layer.bytes();
}

std::size_t gauge_picture_bytes(const Gauge& gauge) {
    std::size_t total = 0;
    for (const ElementState& element : gauge.state().states) total += picture_bytes(element);
    return total;
}

}  // namespace host
