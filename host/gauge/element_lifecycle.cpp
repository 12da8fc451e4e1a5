/*
 * Keeps the working state that lies beside a gauge's element tree, from loading to release.
 * install_elements() flattens the tree into a list and builds a second list of states, entry i of
 * one belonging to entry i of the other, and the later passes walk both by the same index. An
 * update reads variables from the store, passes them through the module's callbacks and leaves a
 * frame, an angle or a shift for drawing to use. Install has to come first, since the other passes
 * work on the lists it fills; kill empties them and takes back the pointer lent to the face.
 */
#include "host/gauge/element_lifecycle.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "host/bitmaps/resource_bitmaps.h"
#include "host/drawing/needle_geometry.h"
#include "host/drawing/needle_motion.h"
#include "host/gauge/element_tree.h"

namespace host {
namespace {

// A count of 0 is taken as 1. Loading and choosing a frame both go through here, so the chosen
// frame stays within the loaded images as long as the module leaves frame_count alone.
std::uint32_t frames_of(const ELEMENT_ICON& icon) {
    return std::clamp<std::uint32_t>(icon.frame_count, 1, kMaxIconFrames);
}

// The bitmap ids an element draws with, in the order of ElementState::images.
std::vector<std::uint32_t> bitmap_ids(const ELEMENT_HEADER& element) {
    switch (element.kind) {
        case ELEMENT_STATIC_IMAGE_KIND:
        case ELEMENT_NEEDLE_KIND:
            return {element.bitmap_id};
        case ELEMENT_ICON_KIND: {
            std::vector<std::uint32_t> ids;
            const auto& icon = reinterpret_cast<const ELEMENT_ICON&>(element);
            for (std::uint32_t n = 0; n < frames_of(icon); ++n) {
                // Bitmap id 100 with three frames gives 100, 103 and 106.
                ids.push_back(element.bitmap_id + kBitmapIdStep * n);
            }
            return ids;
        }
        case ELEMENT_SPRITE_KIND:
            // The card comes first and the window disc second; drawing picks them by these
            // positions.
            return {element.bitmap_id, element.bitmap_id + kBitmapIdStep};
        default:
            return {};
    }
}

void load_images(GaugeState& state, const ELEMENT_HEADER& element, ElementState& element_state) {
    const bool transparent = (element.image_flags & IMAGE_USE_TRANSPARENCY) != 0;
    element_state.image_ids = bitmap_ids(element);
    element_state.images.reserve(element_state.image_ids.size());
    for (std::uint32_t id : element_state.image_ids) {
        std::string problem;
        std::optional<Texture> texture =
            load_resource_texture(state.resources, id, transparent, &problem);
        if (!texture) state.report(problem);
        // A bitmap that fails to load still gets an empty texture, so that images and image_ids
        // keep the same positions and a later frame does not slide into its place.
        element_state.images.emplace_back(texture ? std::move(*texture) : Texture{});
    }
}

// Where a needle rests before its first update: where the value 0 points.
void put_at_rest(const ELEMENT_NEEDLE& needle, ElementState& element_state) {
    // The travel must have been worked out already. When no angle comes back the needle has no
    // direction and is not drawn.
    element_state.needle_angle = travel_angle(element_state.travel, needle_rows(needle), 0.0);
    element_state.needle_target = element_state.needle_angle;
    // This matches the target just set, so a first update showing 0 needs no new lookup.
    element_state.target_value = 0.0;
}

double shown_by(MODULE_VAR& variable, ValueCallback callback) {
    return callback != nullptr ? callback(&variable) : variable.value;
}

void update_icon(ELEMENT_ICON& icon, ElementState& element_state, const VariableStore& store) {
    refresh_variable(icon.source_var, store);
    // The callback runs even while a value is pinned, because the argument of value_or() is
    // evaluated first; the pinned value then wins.
    const double value = element_state.pinned.value_or(shown_by(icon.source_var, icon.callback));
    element_state.shown = value;
    element_state.frame = icon_frame_for(value, frames_of(icon), element_state.frame);
}

void update_needle(ELEMENT_NEEDLE& needle, ElementState& element_state,
                   const VariableStore& store) {
    refresh_variable(needle.source_var, store);
    const double value =
        element_state.pinned.value_or(shown_by(needle.source_var, needle.callback));
    element_state.shown = value;
    // Not-a-number leaves the needle where it was going; the value it is
    // already going to needs no new direction.
    if (value != element_state.target_value) {
        // The target and its value change together, and only when a direction is found; otherwise
        // the same value is tried again at the next update.
        if (auto target = travel_angle(element_state.travel, needle_rows(needle), value)) {
            element_state.needle_target = target;
            element_state.target_value = value;
        }
    }
    // A needle that had no direction at rest takes its first one at once instead of swinging to
    // it.
    if (!element_state.needle_angle) element_state.needle_angle = element_state.needle_target;
    if (element_state.needle_angle && element_state.needle_target) {
        // The step is taken also when the value is unchanged, so a needle still under way goes on
        // toward its target.
        element_state.needle_angle =
            step_toward(*element_state.needle_angle, *element_state.needle_target,
                        needle.max_degrees_per_second);
    }
}

void update_sprite(ELEMENT_SPRITE& sprite, ElementState& element_state,
                   const VariableStore& store) {
    refresh_variable(sprite.source_var_x, store);
    refresh_variable(sprite.source_var_y, store);
    refresh_variable(sprite.source_var_rotation, store);
    const double x = shown_by(sprite.source_var_x, sprite.callback_x);
    const double y = shown_by(sprite.source_var_y, sprite.callback_y);
    // Pinning replaces the rotation alone; the x and y shifts go on following their variables.
    const double rotation = element_state.pinned.value_or(
        shown_by(sprite.source_var_rotation, sprite.callback_rotation));
    element_state.shown = rotation;
    const double turn = rotation * sprite.scale_rotation;
    const double shift_x = x * sprite.scale_x;
    const double shift_y = y * sprite.scale_y;
    // The products are tested, not the values, which also catches an infinite value times a scale
    // of 0. Each one that is not finite leaves its own last good figure in place, so the drawing
    // matrix is never built from it.
    if (std::isfinite(turn)) element_state.sprite_turn = turn;
    if (std::isfinite(shift_x)) element_state.sprite_shift_x = shift_x;
    if (std::isfinite(shift_y)) element_state.sprite_shift_y = shift_y;
}

}  // namespace

void refresh_variable(MODULE_VAR& variable, const VariableStore& store) {
    if (variable.token == 0) return;
    // The old value is saved before it is overwritten. A second refresh in the same pass would
    // replace it with the value just read.
    variable.previous_value = variable.value;
    variable.value = store.value(variable.token);
}

int icon_frame_for(double value, std::uint32_t frame_count, int current_frame) {
    // Not-a-number has to be caught here: clamping would let it through, and converting it to int
    // is undefined.
    if (std::isnan(value)) return current_frame;
    // The count is raised to 1 before the subtraction, since 0 - 1 would wrap round in unsigned
    // arithmetic. With 4 frames, 2.9 shows frame 2, 7 shows frame 3 and -1 shows frame 0.
    const double last = std::max<std::uint32_t>(frame_count, 1) - 1;
    return static_cast<int>(std::clamp(value, 0.0, last));
}

// The face must not be null, as its fields are read directly further down.
void install_elements(GaugeState& state, ELEMENT_HEADER* face, ModuleHandle resources) {
    if (state.installed) {
        state.report(
            "element_list_install again before element_list_kill; the tree is installed anew");
        // This must run before state.face is replaced, because it clears the image pointer of the
        // face stored there.
        kill_elements(state);
    }
    state.resources = resources;
    state.face = face;
    ++state.installs;
    std::vector<std::string> walk_problems;
    state.elements = drawing_order(face, &walk_problems);
    for (const std::string& problem : walk_problems) state.report(problem);

    state.states.clear();
    state.states.resize(state.elements.size());
    for (std::size_t i = 0; i < state.elements.size(); ++i) {
        ELEMENT_HEADER* element = state.elements[i];
        ElementState& element_state = state.states[i];
        if (!is_known_kind(element->kind)) {
            state.report("element with bitmap " + std::to_string(element->bitmap_id) + " is of " +
                         kind_name(element->kind) + "; it is not drawn");
            // The element keeps its entry with no images, so that the two lists stay in step.
            continue;
        }
        load_images(state, *element, element_state);
        if (element->kind == ELEMENT_NEEDLE_KIND) {
            const auto& needle = reinterpret_cast<const ELEMENT_NEEDLE&>(*element);
            if (needle_rows(needle).empty()) {
                state.report("needle with bitmap " + std::to_string(element->bitmap_id) +
                             " has no nonlinearity table; it is not drawn");
            }
            // The rest position is looked up through the travel, so the travel is set first.
            element_state.travel = needle_travel(needle.header.position, needle_rows(needle));
            put_at_rest(needle, element_state);
        }
    }

    // The face's image record, even when its bitmap is missing (0 x 0), so
    // that the face size the module forms from it is always readable.
    state.face_record = FACE_IMAGE_RECORD{.bitmap_id = face->bitmap_id, .width = 0, .height = 0};
    if (face->kind == ELEMENT_STATIC_IMAGE_KIND) {
        const ElementState* face_state = state.state_of(face);
        if (face_state != nullptr && !face_state->images.empty() &&
            !face_state->images[0].empty()) {
            state.face_record.width = face_state->images[0].full().width;
            state.face_record.height = face_state->images[0].full().height;
        }
        // The module now holds a pointer into the gauge state, so the state must stay at its
        // address until the kill. The cast holds only for a static image, hence the test of the
        // kind.
        reinterpret_cast<ELEMENT_STATIC_IMAGE*>(face)->image = &state.face_record;
    } else {
        state.report("the head element is of " + kind_name(face->kind) +
                     ", not a static image; it has no image field for the face size");
    }
    state.installed = true;
}

// Needles jump to rest without swinging, using the travel worked out at install; icons and sprites
// keep what they show.
void initialize_elements(GaugeState& state) {
    for (std::size_t i = 0; i < state.elements.size(); ++i) {
        if (state.elements[i]->kind != ELEMENT_NEEDLE_KIND) continue;
        put_at_rest(reinterpret_cast<const ELEMENT_NEEDLE&>(*state.elements[i]), state.states[i]);
    }
}

void update_elements(GaugeState& state, const VariableStore& store) {
    for (std::size_t i = 0; i < state.elements.size(); ++i) {
        ELEMENT_HEADER* element = state.elements[i];
        ElementState& element_state = state.states[i];
        switch (element->kind) {
            case ELEMENT_ICON_KIND:
                update_icon(reinterpret_cast<ELEMENT_ICON&>(*element), element_state, store);
                break;
            case ELEMENT_NEEDLE_KIND:
                update_needle(reinterpret_cast<ELEMENT_NEEDLE&>(*element), element_state, store);
                break;
            case ELEMENT_SPRITE_KIND:
                update_sprite(reinterpret_cast<ELEMENT_SPRITE&>(*element), element_state, store);
                break;
            default:
                break;
        }
    }
}

// The face must still be alive here, since its kind is read and its image field written. The
// install count and the resource handle are left as they are.
void kill_elements(GaugeState& state) {
    if (state.face != nullptr && state.face->kind == ELEMENT_STATIC_IMAGE_KIND) {
        // The record goes; the module must not be left pointing at it.
        reinterpret_cast<ELEMENT_STATIC_IMAGE*>(state.face)->image = nullptr;
    }
    state.elements.clear();
    state.states.clear();
    state.layer = KeptLayer{};
    state.face = nullptr;
    state.face_record = FACE_IMAGE_RECORD{};
    state.installed = false;
}

bool needles_settled(const GaugeState& state) {
    for (std::size_t i = 0; i < state.elements.size(); ++i) {
        if (state.elements[i]->kind != ELEMENT_NEEDLE_KIND) continue;
        // Two missing directions compare equal, so a needle that cannot be drawn does not hold the
        // answer at false.
        if (state.states[i].needle_angle != state.states[i].needle_target) return false;
    }
    return true;
}

}  // namespace host
