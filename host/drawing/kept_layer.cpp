/*
 * Compares what the stored layer was made from with the current inputs and, on any difference,
 * composites the leading still elements again into a canvas cropped to the area they reach.
 */
#include "host/drawing/kept_layer.h"

#include "host/drawing/element_drawing.h"

namespace host {

// Stops at the first element that can move, since a still one after it must be drawn over it:
// still, still, moving, still gives 2.
std::size_t still_elements(const std::vector<ELEMENT_HEADER*>& elements) {
    std::size_t count = 0;
    while (count < elements.size() && is_still(*elements[count])) ++count;
    return count;
}

bool keep_layer(KeptLayer& layer, const std::vector<ELEMENT_HEADER*>& elements,
                std::vector<ElementState>& states, std::uint64_t tree, const Placement& placement,
                Lighting lighting, Pixel background, Size canvas) {
    // Neither the elements nor their states are compared, so a change in them alone keeps the old
    // layer unless `tree` changes too.
    if (layer.made && layer.tree == tree && layer.placement == placement &&
        layer.lighting == lighting && layer.background == background && layer.canvas == canvas) {
        return false;
    }
    const std::size_t still_count = still_elements(elements);
    const Rect whole{.left = 0, .top = 0, .right = canvas.width, .bottom = canvas.height};
    Rect area;
    for (std::size_t i = 0; i < still_count; ++i) {
        area = bounding(area, element_reach(*elements[i], states[i], placement));
    }
    area = intersection(area, whole);
    layer = KeptLayer{.made = true,
                      .placement = placement,
                      .lighting = lighting,
                      .background = background,
                      .canvas = canvas,
                      .tree = tree,
                      .still_count = still_count,
                      .area = area,
                      .pixels = Canvas(area.width(), area.height(), background)};
    // Elements are drawn in canvas coordinates: with the area's corner at (30, 12), canvas pixel
    // (35, 12) is the layer's pixel (5, 0).
    const Surface surface = surface_of(layer.pixels, area.left, area.top);
    for (std::size_t i = 0; i < still_count; ++i) {
        draw_element(*elements[i], states[i], surface, placement, lighting, area);
    }
    return true;
}

}  // namespace host
