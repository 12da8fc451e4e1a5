#include "bench/drawing/element_placement.h"

#include <cmath>

namespace bench {
namespace {

// A pixel's point is its centre.
constexpr double kPixelCentre = 0.5;

host::Affine placed_at(PIXPOINT position, const host::Placement& p) {
    return host::Affine{.xx = p.scale_x,
                        .xy = 0.0,
                        .tx = p.x + p.scale_x * position.x,
                        .yx = 0.0,
                        .yy = p.scale_y,
                        .ty = p.y + p.scale_y * position.y};
}

// The needle's pivot on its position, its axis (pivot to tip) turned to the direction.
host::Affine needle_map(const ELEMENT_NEEDLE& needle, double direction, const host::Placement& p) {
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
    return host::Affine{.xx = p.scale_x * c,
                        .xy = -p.scale_x * s,
                        .tx = p.x + p.scale_x * (px - c * qx + s * qy),
                        .yx = p.scale_y * s,
                        .yy = p.scale_y * c,
                        .ty = p.y + p.scale_y * (py - s * qx - c * qy)};
}

double card_reduction(float texture_scale) {
    return std::isfinite(texture_scale) && texture_scale > 0.0f ? 1.0 / texture_scale : 1.0;
}

// The card centred on the sprite's pivot, reduced by its texture scale, turned.
host::Affine card_map(const ELEMENT_SPRITE& sprite, const host::ElementState& state,
                      const host::Texture& card, const host::Placement& p) {
    const double kx = card_reduction(sprite.texture_scale_x);
    const double ky = card_reduction(sprite.texture_scale_y);
    const double c = std::cos(-state.sprite_turn);
    const double s = std::sin(-state.sprite_turn);
    const double ox = sprite.header.pivot.x + kPixelCentre + state.sprite_shift_x;
    const double oy = sprite.header.pivot.y + kPixelCentre + state.sprite_shift_y;
    const double cx = card.width / 2.0;
    const double cy = card.height / 2.0;
    return host::Affine{.xx = p.scale_x * c * kx,
                        .xy = -p.scale_x * s * ky,
                        .tx = p.x + p.scale_x * (ox - c * kx * cx + s * ky * cy),
                        .yx = p.scale_y * s * kx,
                        .yy = p.scale_y * c * ky,
                        .ty = p.y + p.scale_y * (oy - s * kx * cx - c * ky * cy)};
}

}  // namespace

std::vector<PlacedPicture> placed_pictures(const host::Gauge& gauge,
                                           const host::Placement& placement) {
    std::vector<PlacedPicture> pictures;
    for (ELEMENT_HEADER* element : gauge.elements()) {
        const host::ElementState* state = gauge.element_state(element);
        if (state == nullptr) continue;
        switch (element->kind) {
            case ELEMENT_STATIC_IMAGE_KIND:
                if (!state->images.empty() && !state->images[0].empty()) {
                    pictures.push_back({.picture = &state->images[0].full(),
                                        .to_canvas = placed_at(element->position, placement)});
                }
                break;
            case ELEMENT_ICON_KIND:
                if (state->frame >= 0 &&
                    static_cast<std::size_t>(state->frame) < state->images.size() &&
                    !state->images[state->frame].empty()) {
                    pictures.push_back({.picture = &state->images[state->frame].full(),
                                        .to_canvas = placed_at(element->position, placement)});
                }
                break;
            case ELEMENT_NEEDLE_KIND:
                if (!state->images.empty() && !state->images[0].empty() && state->needle_angle) {
                    const auto& needle = *reinterpret_cast<const ELEMENT_NEEDLE*>(element);
                    pictures.push_back(
                        {.picture = &state->images[0].full(),
                         .to_canvas = needle_map(needle, *state->needle_angle, placement)});
                }
                break;
            case ELEMENT_SPRITE_KIND:
                if (state->images.size() == 2 && !state->images[0].empty()) {
                    const auto& sprite = *reinterpret_cast<const ELEMENT_SPRITE*>(element);
                    const host::Texture& card = state->images[0].full();
                    PlacedPicture picture{.picture = &card,
                                          .to_canvas = card_map(sprite, *state, card, placement)};
                    if (!state->images[1].empty()) {
                        picture.window = &state->images[1].full();
                        picture.window_to_canvas = placed_at(element->position, placement);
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
