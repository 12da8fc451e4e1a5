#include "host/drawing/element_drawing.h"

#include <cmath>

#include "host/drawing/element_maps.h"

namespace host {
namespace {

std::uint32_t brightness_of(const ELEMENT_HEADER& element, Lighting lighting) {
    const bool lit = lighting == Lighting::day || (element.image_flags & IMAGE_USE_LUMINOUS) != 0;
    return lit ? kFullBrightness : kNightBrightness;
}

Affine shifted(Affine m, double dx, double dy) {
    m.tx += dx;
    m.ty += dy;
    return m;
}

// The canvas made this size and transparent, in the memory it already has
// when that is enough.
void clear_to(Canvas& canvas, int width, int height) {
    canvas.width = width;
    canvas.height = height;
    canvas.pixels.assign(static_cast<std::size_t>(width) * height, kTransparent);
}

void draw_sprite(const ELEMENT_SPRITE& sprite, ElementState& state, const DrawTarget& target,
                 std::uint32_t brightness) {
    TextureLevels& card = state.images[0];
    TextureLevels& window = state.images[1];
    if (card.empty()) return;
    const Affine to_canvas = card_map(sprite, state, card.full(), target.placement);
    if (window.empty()) {
        card.draw(*target.canvas, to_canvas, brightness);
        return;
    }
    // The card is drawn into a layer the size of the window disc's square,
    // keeps what the disc covers, and goes onto the canvas.
    const Placement& p = target.placement;
    const Affine window_map = placed_at(sprite.header.position, p);
    const int left = static_cast<int>(std::floor(window_map.tx));
    const int top = static_cast<int>(std::floor(window_map.ty));
    const int right = static_cast<int>(std::ceil(window_map.tx + p.scale_x * window.full().width));
    const int bottom =
        static_cast<int>(std::ceil(window_map.ty + p.scale_y * window.full().height));
    if (right <= left || bottom <= top) return;
    clear_to(state.card_layer, right - left, bottom - top);
    clear_to(state.window_mask, right - left, bottom - top);
    card.draw(state.card_layer, shifted(to_canvas, -left, -top));
    window.draw(state.window_mask, shifted(window_map, -left, -top));
    apply_mask(state.card_layer, state.window_mask);
    composite(*target.canvas, state.card_layer, left, top, brightness);
}

void draw_element(ELEMENT_HEADER& element, ElementState& state, const DrawTarget& target) {
    const std::uint32_t brightness = brightness_of(element, target.lighting);
    Canvas& canvas = *target.canvas;
    switch (element.kind) {
        case ELEMENT_STATIC_IMAGE_KIND:
            if (!state.images.empty()) {
                state.images[0].draw(canvas, placed_at(element.position, target.placement),
                                     brightness);
            }
            break;
        case ELEMENT_ICON_KIND:
            if (state.frame >= 0 && static_cast<std::size_t>(state.frame) < state.images.size()) {
                state.images[state.frame].draw(
                    canvas, placed_at(element.position, target.placement), brightness);
            }
            break;
        case ELEMENT_NEEDLE_KIND:
            if (!state.images.empty() && state.needle_angle) {
                state.images[0].draw(canvas,
                                     needle_map(reinterpret_cast<ELEMENT_NEEDLE&>(element),
                                                *state.needle_angle, target.placement),
                                     brightness);
            }
            break;
        case ELEMENT_SPRITE_KIND:
            if (state.images.size() == 2) {
                draw_sprite(reinterpret_cast<ELEMENT_SPRITE&>(element), state, target, brightness);
            }
            break;
        default:
            break;
    }
}

}  // namespace

void draw_elements(const std::vector<ELEMENT_HEADER*>& elements, std::vector<ElementState>& states,
                   const DrawTarget& target) {
    if (target.canvas == nullptr) return;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (target.only != nullptr && target.only != elements[i]) continue;
        draw_element(*elements[i], states[i], target);
    }
}

}  // namespace host
