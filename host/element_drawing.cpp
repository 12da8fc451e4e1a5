#include "host/element_drawing.h"

#include <cmath>

namespace host {
namespace {

std::uint32_t brightness_of(const ELEMENT_HEADER& element, Lighting lighting) {
    const bool lit = lighting == Lighting::day || (element.image_flags & IMAGE_USE_LUMINOUS) != 0;
    return lit ? kFullBrightness : kNightBrightness;
}

// A picture placed with its top-left corner at the element's position.
Affine placed_at(PIXPOINT position, const Placement& p) {
    return Affine{.xx = p.scale_x,
                  .xy = 0.0,
                  .tx = p.x + p.scale_x * position.x,
                  .yx = 0.0,
                  .yy = p.scale_y,
                  .ty = p.y + p.scale_y * position.y};
}

// Face-pixel centres: the point of pixel (i, j) is (i + 0.5, j + 0.5).
constexpr double kPixelCentre = 0.5;

// The needle bitmap with its pivot on the position, its axis (pivot to tip)
// turned to `direction` on the face.
Affine needle_map(const ELEMENT_NEEDLE& needle, double direction, const Placement& p) {
    const PIXPOINT pivot = needle.header.pivot;
    const PIXPOINT tip = needle.needle_tip;
    const double axis =
        (tip.x == pivot.x && tip.y == pivot.y) ? 0.0 : std::atan2(tip.y - pivot.y, tip.x - pivot.x);
    const double c = std::cos(direction - axis);
    const double s = std::sin(direction - axis);
    const double px = needle.header.position.x + kPixelCentre;
    const double py = needle.header.position.y + kPixelCentre;
    const double qx = pivot.x + kPixelCentre;
    const double qy = pivot.y + kPixelCentre;
    return Affine{.xx = p.scale_x * c,
                  .xy = -p.scale_x * s,
                  .tx = p.x + p.scale_x * (px - c * qx + s * qy),
                  .yx = p.scale_y * s,
                  .yy = p.scale_y * c,
                  .ty = p.y + p.scale_y * (py - s * qx - c * qy)};
}

// 1 / texture scale, or 1 where the scale is unusable.
double card_reduction(float texture_scale) {
    return std::isfinite(texture_scale) && texture_scale > 0.0f ? 1.0 / texture_scale : 1.0;
}

// The card with its centre on the sprite's pivot point, reduced by its
// texture scale, shifted by its x and y values and turned anticlockwise by
// its turn.
Affine card_map(const ELEMENT_SPRITE& sprite, const ElementState& state, const Texture& card,
                const Placement& p) {
    const double kx = card_reduction(sprite.texture_scale_x);
    const double ky = card_reduction(sprite.texture_scale_y);
    const double c = std::cos(-state.sprite_turn);
    const double s = std::sin(-state.sprite_turn);
    const double ox = sprite.header.pivot.x + kPixelCentre + state.sprite_shift_x;
    const double oy = sprite.header.pivot.y + kPixelCentre + state.sprite_shift_y;
    const double cx = card.width / 2.0;
    const double cy = card.height / 2.0;
    return Affine{.xx = p.scale_x * c * kx,
                  .xy = -p.scale_x * s * ky,
                  .tx = p.x + p.scale_x * (ox - c * kx * cx + s * ky * cy),
                  .yx = p.scale_y * s * kx,
                  .yy = p.scale_y * c * ky,
                  .ty = p.y + p.scale_y * (oy - s * kx * cx - c * ky * cy)};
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

void draw_elements(GaugeState& state, const DrawTarget& target) {
    if (target.canvas == nullptr) return;
    for (std::size_t i = 0; i < state.elements.size(); ++i) {
        if (target.only != nullptr && target.only != state.elements[i]) continue;
        draw_element(*state.elements[i], state.states[i], target);
    }
}

}  // namespace host
