/*
 * Turns a gauge's element tree into pixels and tells a frame what it has to redraw. draw_elements
 * either hands the frame's rectangles to draw_part or walks the whole tree, and apart from a
 * specially laid face both end in draw_element, which switches on the element's kind and lets its
 * picture draw itself through a map. element_reach goes through the same kinds, maps and tests, so
 * a change to where or when draw_element draws must be made there too. The elements and states
 * vectors run in parallel, and vector order is drawing order.
 */
#include "host/drawing/element_drawing.h"

#include "host/bitmaps/pixel_spans.h"
#include "host/drawing/element_maps.h"

namespace host {
namespace {

// The cast checks nothing. It holds only where element.kind is already known to be
// ELEMENT_NEEDLE_KIND, as in the switches below; the same goes for the other two casts and their
// kinds.
const ELEMENT_NEEDLE& as_needle(const ELEMENT_HEADER& element) {
    return reinterpret_cast<const ELEMENT_NEEDLE&>(element);
}

const ELEMENT_SPRITE& as_sprite(const ELEMENT_HEADER& element) {
    return reinterpret_cast<const ELEMENT_SPRITE&>(element);
}

const ELEMENT_ICON& as_icon(const ELEMENT_HEADER& element) {
    return reinterpret_cast<const ELEMENT_ICON&>(element);
}

// The icon's picture for the frame it shows, or null.
TextureLevels* icon_picture(ElementState& state) {
    // With three pictures, frames 0 to 2 give one and -1 or 3 give null. The sign is tested first
    // because the cast would turn a negative frame into a huge index.
    if (state.frame < 0 || static_cast<std::size_t>(state.frame) >= state.images.size()) {
        return nullptr;
    }
    return &state.images[state.frame];
}

// Guards both images[0] and the dereference of needle_angle in draw_element and element_reach. A
// needle without a direction is left out, not drawn at angle zero.
bool needle_drawn(const ElementState& state) {
    return !state.images.empty() && state.needle_angle.has_value();
}

// Exactly two pictures are needed, the card and then the window. Only the card must be non-empty:
// with an empty window draw_sprite shows the card unmasked.
bool sprite_drawn(const ElementState& state) {
    return state.images.size() == 2 && !state.images[0].empty();
}

// The card is seen through its window disc: where the disc is pure black
// the card is not drawn, and the disc's own colour is never drawn. A window
// drawn too large to be kept laid pixel on pixel shows nothing.
void draw_sprite(const ELEMENT_SPRITE& sprite, ElementState& state, const Surface& surface,
                 const Placement& placement, std::uint32_t brightness, const Rect& clip) {
    TextureLevels& card = state.images[0];
    TextureLevels& window = state.images[1];
    // card_map centres the card by this texture's width and height, so element_reach has to pass
    // the same full-size texture to get the same map.
    const Affine to_canvas = card_map(sprite, state, card.full(), placement);
    if (window.empty()) {
        card.draw(surface, to_canvas, brightness, clip);
        return;
    }
    // The window stays unturned at the element's position while the card turns and shifts behind
    // it.
    if (const auto mask = window.flat(placed_at(sprite.header.position, placement))) {
        card.draw_through(surface, to_canvas, *mask, brightness, clip);
    }
}

// Draws the frame's rectangles: in each the kept layer or the still
// elements, then whatever else reaches into it.
void draw_part(const std::vector<ELEMENT_HEADER*>& elements, std::vector<ElementState>& states,
               const DrawTarget& target) {
    const FramePart& part = *target.part;
    const Surface canvas = surface_of(*target.canvas);
    for (std::size_t r = 0; r < part.rects.size(); ++r) {
        const Rect& rect = part.rects[r];
        std::size_t first = 0;
        if (part.layer != nullptr && part.layer_usable[r] != 0) {
            const KeptLayer& layer = *part.layer;
            copy_pixels(canvas, layer.pixels, layer.area.left, layer.area.top, rect);
            // The layer already holds the elements below still_count, so drawing resumes above
            // them. With five elements and a still_count of 3, only elements 3 and 4 are drawn
            // here; a rectangle without the layer starts from 0.
            first = layer.still_count;
        }
        for (std::size_t i = first; i < elements.size(); ++i) {
            // reach must have been worked out for the current states and placement: an element
            // whose reach is too small would be missing from this rectangle.
            if (!overlap(part.reach[i], rect)) continue;
            draw_element(*elements[i], states[i], canvas, target.placement, target.lighting, rect);
        }
    }
}

}  // namespace

// At night a channel of 200 in an element that is not luminous comes out as 200 * 77 / 256, which
// is 60.
std::uint32_t brightness_of(const ELEMENT_HEADER& element, Lighting lighting) {
    const bool lit = lighting == Lighting::day || (element.image_flags & IMAGE_USE_LUMINOUS) != 0;
    return lit ? kFullBrightness : kNightBrightness;
}

void draw_element(ELEMENT_HEADER& element, ElementState& state, const Surface& surface,
                  const Placement& placement, Lighting lighting, const Rect& clip) {
    const std::uint32_t brightness = brightness_of(element, lighting);
    switch (element.kind) {
        case ELEMENT_STATIC_IMAGE_KIND:
            if (!state.images.empty()) {
                state.images[0].draw(surface, placed_at(element.position, placement), brightness,
                                     clip);
            }
            break;
        case ELEMENT_ICON_KIND:
            if (TextureLevels* picture = icon_picture(state)) {
                picture->draw(surface, placed_at(element.position, placement), brightness, clip);
            }
            break;
        case ELEMENT_NEEDLE_KIND:
            if (needle_drawn(state)) {
                state.images[0].draw(surface,
                                     needle_map(as_needle(element), *state.needle_angle, placement),
                                     brightness, clip);
            }
            break;
        case ELEMENT_SPRITE_KIND:
            if (sprite_drawn(state)) {
                draw_sprite(as_sprite(element), state, surface, placement, brightness, clip);
            }
            break;
        // A kind not listed leaves the canvas untouched. is_still counts it as still and
        // element_reach gives it an empty rectangle, which agrees with this.
        default:
            break;
    }
}

void draw_elements(const std::vector<ELEMENT_HEADER*>& elements, std::vector<ElementState>& states,
                   const DrawTarget& target) {
    if (target.canvas == nullptr) return;
    // A partial frame ignores target.only and target.face; they count only when the tree is drawn
    // whole.
    if (target.part != nullptr) {
        draw_part(elements, states, target);
        return;
    }
    const Surface canvas = surface_of(*target.canvas);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        ELEMENT_HEADER& element = *elements[i];
        // Elements are told apart by address, so target.only must point into this very tree.
        if (target.only != nullptr && target.only != &element) continue;
        // Only the first element can be laid this way: it is blended over the colour face->on
        // instead of over the canvas, so anything drawn beneath it would be lost.
        if (i == 0 && target.face != nullptr && element.kind == ELEMENT_STATIC_IMAGE_KIND &&
            !states[i].images.empty()) {
            states[i].images[0].draw_on(canvas, placed_at(element.position, target.placement),
                                        target.face->on, target.face->hidden,
                                        brightness_of(element, target.lighting), canvas.area);
            continue;
        }
        draw_element(element, states[i], canvas, target.placement, target.lighting, canvas.area);
    }
}

// Judged from the kind and frame count alone, without the state, so a needle or sprite counts as
// moving even while it draws nothing.
bool is_still(const ELEMENT_HEADER& element) {
    switch (element.kind) {
        case ELEMENT_NEEDLE_KIND:
        case ELEMENT_SPRITE_KIND:
            return false;
        case ELEMENT_ICON_KIND:
            // An icon of one frame shows it whatever its value.
            return as_icon(element).frame_count <= 1;
        default:
            return true;
    }
}

// Fields that a kind does not use keep their defaults, so they cannot make two looks differ. Any
// new state that changes an element's pixels has to be copied here, or a comparison of looks will
// miss the change.
ElementLook look_of(const ELEMENT_HEADER& element, const ElementState& state) {
    ElementLook look;
    switch (element.kind) {
        case ELEMENT_ICON_KIND:
            look.frame = state.frame;
            break;
        case ELEMENT_NEEDLE_KIND:
            // pointed separates a needle at angle 0.0 from one with no direction, since both store
            // 0.0 as their angle.
            look.pointed = state.needle_angle.has_value();
            look.angle = state.needle_angle.value_or(0.0);
            break;
        case ELEMENT_SPRITE_KIND:
            look.angle = state.sprite_turn;
            look.shift_x = state.sprite_shift_x;
            look.shift_y = state.sprite_shift_y;
            break;
        default:
            break;
    }
    return look;
}

Rect element_reach(ELEMENT_HEADER& element, ElementState& state, const Placement& placement) {
    switch (element.kind) {
        case ELEMENT_STATIC_IMAGE_KIND:
            if (state.images.empty()) return {};
            return state.images[0].reach(placed_at(element.position, placement));
        case ELEMENT_ICON_KIND:
            if (TextureLevels* picture = icon_picture(state)) {
                return picture->reach(placed_at(element.position, placement));
            }
            return {};
        case ELEMENT_NEEDLE_KIND:
            if (!needle_drawn(state)) return {};
            return state.images[0].reach(
                needle_map(as_needle(element), *state.needle_angle, placement));
        case ELEMENT_SPRITE_KIND: {
            if (!sprite_drawn(state)) return {};
            const ELEMENT_SPRITE& sprite = as_sprite(element);
            TextureLevels& card = state.images[0];
            const Rect card_reach = card.reach(card_map(sprite, state, card.full(), placement));
            TextureLevels& window = state.images[1];
            if (window.empty()) return card_reach;
            // The card shows only through the window, so pixels outside either one cannot change.
            return intersection(card_reach,
                                window.reach(placed_at(sprite.header.position, placement)));
        }
        default:
            return {};
    }
}

std::optional<FlatPicture> flat_picture(ELEMENT_HEADER& element, ElementState& state,
                                        const Placement& placement) {
    if (element.kind == ELEMENT_STATIC_IMAGE_KIND && !state.images.empty()) {
        return state.images[0].flat(placed_at(element.position, placement));
    }
    // An icon whose frame has no picture falls through to nullopt, as needles and sprites do.
    if (element.kind == ELEMENT_ICON_KIND) {
        if (TextureLevels* picture = icon_picture(state)) {
            return picture->flat(placed_at(element.position, placement));
        }
    }
    return std::nullopt;
}

std::size_t picture_bytes(const ElementState& state) {
    std::size_t total = 0;
    for (const TextureLevels& picture : state.images) total += picture.bytes();
    return total;
}

}  // namespace host
