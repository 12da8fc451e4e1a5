#include "bench/drawing/element_placement.h"

#include "host/drawing/element_maps.h"

namespace bench {

std::vector<PlacedPicture> placed_pictures(const host::Gauge& gauge,
                                           const host::Placement& placement) {
    std::vector<PlacedPicture> pictures;
    for (ELEMENT_HEADER* element : gauge.elements()) {
        const host::ElementState* state = gauge.element_state(element);
        if (state == nullptr) continue;
        switch (element->kind) {
            case ELEMENT_STATIC_IMAGE_KIND:
                if (!state->images.empty() && !state->images[0].empty()) {
                    pictures.push_back(
                        {.picture = &state->images[0].full(),
                         .to_canvas = host::placed_at(element->position, placement)});
                }
                break;
            case ELEMENT_ICON_KIND:
                if (state->frame >= 0 &&
                    static_cast<std::size_t>(state->frame) < state->images.size() &&
                    !state->images[state->frame].empty()) {
                    pictures.push_back(
                        {.picture = &state->images[state->frame].full(),
                         .to_canvas = host::placed_at(element->position, placement)});
                }
                break;
            case ELEMENT_NEEDLE_KIND:
                if (!state->images.empty() && !state->images[0].empty() && state->needle_angle) {
                    const auto& needle = *reinterpret_cast<const ELEMENT_NEEDLE*>(element);
                    pictures.push_back(
                        {.picture = &state->images[0].full(),
                         .to_canvas = host::needle_map(needle, *state->needle_angle, placement)});
                }
                break;
            case ELEMENT_SPRITE_KIND:
                if (state->images.size() == 2 && !state->images[0].empty()) {
                    const auto& sprite = *reinterpret_cast<const ELEMENT_SPRITE*>(element);
                    const host::Texture& card = state->images[0].full();
                    PlacedPicture picture{
                        .picture = &card,
                        .to_canvas = host::card_map(sprite, *state, card, placement)};
                    if (!state->images[1].empty()) {
                        picture.window = &state->images[1].full();
                        picture.window_to_canvas = host::placed_at(element->position, placement);
                    }
                    pictures.push_back(picture);
                }
                break;
            default:
                break;
        }
    }
    return pictures;
}

}  // namespace bench
