/*
 * Builds the affine maps that take a point of a picture to the canvas, as x' = xx x + xy y + tx
 * and y' = yx x + yy y + ty. Each map first places the picture on the face, then applies the
 * gauge's scale and offset, so scale_x multiplies the whole first row and scale_y the whole
 * second.
 */
#include "host/drawing/element_maps.h"

#include <cmath>

#include "host/drawing/trigonometry.h"

namespace host {
namespace {

// Face-pixel centres: the point of pixel (i, j) is (i + 0.5, j + 0.5).
constexpr double kPixelCentre = 0.5;

// 1 / texture scale, or 1 where the scale is unusable.
double card_reduction(float texture_scale) {
    // A scale of 2 halves the card. Infinity is refused too, since its reciprocal of 0 would
    // collapse the card to nothing.
    return std::isfinite(texture_scale) && texture_scale > 0.0f ? 1.0 / texture_scale : 1.0;
}

}  // namespace

Affine placed_at(PIXPOINT position, const Placement& p) {
    return Affine{.xx = p.scale_x,
                  .xy = 0.0,
                  .tx = p.x + p.scale_x * position.x,
                  .yx = 0.0,
                  .yy = p.scale_y,
                  .ty = p.y + p.scale_y * position.y};
}

Affine needle_map(const ELEMENT_NEEDLE& needle, double direction, const Placement& p) {
    const PIXPOINT pivot = needle.header.pivot;
    const PIXPOINT tip = needle.needle_tip;
    // The angle at which the needle lies in its own bitmap. With the tip on the pivot there is no
    // axis, and the bitmap counts as pointing along +x.
    const double axis = (tip.x == pivot.x && tip.y == pivot.y)
                            ? 0.0
                            : plain_atan2(tip.y - pivot.y, tip.x - pivot.x);
    const double c = plain_cos(direction - axis);
    const double s = plain_sin(direction - axis);
    const double px = needle.header.position.x + kPixelCentre;
    const double py = needle.header.position.y + kPixelCentre;
    const double qx = pivot.x + kPixelCentre;
    const double qy = pivot.y + kPixelCentre;
    // tx and ty are solved so that the pivot pixel's centre lands on the position pixel's centre
    // whatever the turn: pivot (3, 20) and position (50, 50) take (3.5, 20.5) to (50.5, 50.5) on
    // the face.
    return Affine{.xx = p.scale_x * c,
                  .xy = -p.scale_x * s,
                  .tx = p.x + p.scale_x * (px - c * qx + s * qy),
                  .yx = p.scale_y * s,
                  .yy = p.scale_y * c,
                  .ty = p.y + p.scale_y * (py - s * qx - c * qy)};
}

Affine card_map(const ELEMENT_SPRITE& sprite, const ElementState& state, const Texture& card,
                const Placement& p) {
    const double kx = card_reduction(sprite.texture_scale_x);
    const double ky = card_reduction(sprite.texture_scale_y);
    // y grows downwards, so a positive angle in this matrix turns clockwise on the canvas; the
    // sign is flipped to turn anticlockwise.
    const double c = plain_cos(-state.sprite_turn);
    const double s = plain_sin(-state.sprite_turn);
    // The shift is added to the landing point after the turn, so it moves the card along the
    // face's axes, not the card's own.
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

}  // namespace host
