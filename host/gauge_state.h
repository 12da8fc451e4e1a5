// What the host keeps for each gauge, found from the records the modules
// hand it: an element leads to its gauge through its gauge-header field, a
// mouse list comes with its GAUGEHDR. Nothing of this lives in the module's
// records except the fields the interface gives the host (the face's image
// field, MODULE_VAR values).
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "frame/abi.h"
#include "host/canvas.h"
#include "host/placement.h"
#include "host/texture_drawing.h"

namespace host {

// The record the face's image field points at: the face bitmap's width and
// height are its second and third 32-bit words.
struct FaceImageRecord {
    std::uint32_t bitmap_id;
    std::int32_t width;
    std::int32_t height;
};
static_assert(offsetof(FaceImageRecord, width) == 4 && offsetof(FaceImageRecord, height) == 8);

struct ElementState {
    // Face and needle: one picture; icon: one per frame; sprite: the card,
    // then the window disc.
    std::vector<TextureLevels> images;
    std::vector<std::uint32_t> image_ids;
    double shown = 0.0;  // needle: its value; icon: the frame value; sprite: its rotation value
    std::optional<double> pinned;
    int frame = 0;  // icons
    // Needles: the direction now and the one the value asks for, in radians
    // along the needle's travel (equal to the face direction modulo a turn).
    std::optional<double> needle_angle;
    std::optional<double> needle_target;
    // Sprites: turn in radians (anticlockwise), shift in face pixels.
    double sprite_turn = 0.0;
    double sprite_shift_x = 0.0;
    double sprite_shift_y = 0.0;
    // Sprites: the card drawn alone and the window disc's cover, kept from
    // one drawing to the next so that drawing does not allocate.
    Canvas card_layer;
    Canvas window_mask;
};

struct MouseState {
    MOUSERECT* list = nullptr;
    Size face_size;  // as mouse_list_install read it
    bool registered = false;
};

struct DrawTarget {
    Canvas* canvas;
    Placement placement;
    Lighting lighting;
    const ELEMENT_HEADER* only;  // draw this element alone, or null for the whole tree
};

struct GaugeState {
    GAUGEHDR* header = nullptr;
    const void* owner = nullptr;  // the Gauge driving it, if any
    bool installed = false;
    ModuleHandle resources = nullptr;
    ELEMENT_HEADER* face = nullptr;
    std::vector<ELEMENT_HEADER*> elements;  // in drawing order
    std::vector<ElementState> states;       // states[i] is what the host keeps for elements[i]
    FaceImageRecord face_record{};
    MouseState mouse;
    std::set<const MODULE_VAR*> bound_variables;
    std::vector<std::string> problems;
    const DrawTarget* draw_target = nullptr;

    // Null when the element is not in the installed tree.
    ElementState* state_of(const ELEMENT_HEADER* element);
    // Notes a problem once, however often it happens.
    void report(const std::string& problem);
};

// Null when the host keeps nothing for that gauge.
GaugeState* find_gauge_state(const GAUGEHDR* header);
// The state of the gauge, made when first needed.
GaugeState& gauge_state_for(GAUGEHDR* header);
void forget_gauge_state(const GAUGEHDR* header);

// The gauge one of whose routines is running, or null.
GaugeState* current_gauge_state();

// Marks a gauge as the one running for as long as the scope lives.
class RoutineScope {
  public:
    explicit RoutineScope(GaugeState& state);
    ~RoutineScope();
    RoutineScope(const RoutineScope&) = delete;
    RoutineScope& operator=(const RoutineScope&) = delete;

  private:
    GaugeState* previous_;
};

}  // namespace host
