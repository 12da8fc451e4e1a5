/*
 * Walks a gauge's elements in order and pairs each visible picture with the map that carries it to
 * the canvas. The element's kind decides which image and which host map apply, and a shared helper
 * then picks the full-size texture or a reduced one, with a map to match. The results hold bare
 * pointers to textures, which must stay alive while the list is in use.
 */
#include "bench/drawing/element_placement.h"

#include "host/drawing/element_maps.h"

namespace bench {
namespace {

// The picture through the map: at full size, or as the host reduced it.
PlacedPicture picture_through(host::TextureLevels& levels, const host::Affine& map,
                              Pictures pictures) {
    if (pictures == Pictures::full_size) return {.picture = &levels.full(), .to_canvas = map};
    // The flat copy is tried first: it is already resampled for this map, so only its whole-pixel
    // left and top remain as a shift. Without one, the level brings its own map, since the
    // original map fits the full-size picture only.
    if (const auto flat = levels.flat(map)) {
        return {.picture = flat->texture,
                .to_canvas = host::Affine{.tx = double(flat->left), .ty = double(flat->top)}};
    }
    const host::TextureLevels::Level level = levels.level_for(map);
    return {.picture = level.texture, .to_canvas = level.to_canvas};
}

}  // namespace

std::vector<PlacedPicture> placed_pictures(host::Gauge& gauge, const host::Placement& placement,
                                           Pictures pictures) {
    std::vector<PlacedPicture> placed;
    host::GaugeState& state = gauge.state();
    for (std::size_t i = 0; i < state.elements.size(); ++i) {
        // Elements and their states run in parallel, so one index must serve both.
        ELEMENT_HEADER* element = state.elements[i];
        host::ElementState& element_state = state.states[i];
        auto& images = element_state.images;
        switch (element->kind) {
            case ELEMENT_STATIC_IMAGE_KIND:
                if (!images.empty() && !images[0].empty()) {
                    placed.push_back(picture_through(
                        images[0], host::placed_at(element->position, placement), pictures));
                }
                break;
            case ELEMENT_ICON_KIND: {
                const int frame = element_state.frame;
                // A frame outside the images shows nothing: with three images, 0 to 2 are placed
                // while -1 and 3 are skipped.
                if (frame >= 0 && static_cast<std::size_t>(frame) < images.size() &&
                    !images[frame].empty()) {
                    placed.push_back(picture_through(
                        images[frame], host::placed_at(element->position, placement), pictures));
                }
                break;
            }
            case ELEMENT_NEEDLE_KIND:
                // A needle without an angle is left out; the check must come before the angle is
                // dereferenced below.
                if (!images.empty() && !images[0].empty() && element_state.needle_angle) {
                    const auto& needle = *reinterpret_cast<const ELEMENT_NEEDLE*>(element);
                    placed.push_back(picture_through(
                        images[0], host::needle_map(needle, *element_state.needle_angle, placement),
                        pictures));
                }
                break;
            case ELEMENT_SPRITE_KIND:
                if (images.size() == 2 && !images[0].empty()) {
                    const auto& sprite = *reinterpret_cast<const ELEMENT_SPRITE*>(element);
                    PlacedPicture card = picture_through(
                        images[0],
                        host::card_map(sprite, element_state, images[0].full(), placement),
                        pictures);
                    // Image 0 is the card and image 1 its window. The window joins the card's
                    // entry instead of being placed as a picture; if it is empty, the pointer
                    // stays null and the card is drawn whole.
                    if (!images[1].empty()) {
                        const PlacedPicture window = picture_through(
                            images[1], host::placed_at(element->position, placement), pictures);
                        card.window = window.picture;
                        card.window_to_canvas = window.to_canvas;
                    }
                    placed.push_back(card);
                }
                break;
            default:
                break;
        }
    }
    return placed;
}

}  // namespace bench
