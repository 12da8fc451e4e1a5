// Fuel gauge with tank selector: a 0 to 330 US-gallon sector dial whose
// needle turns about the selector knob, and a six-position knob below it.
// A click next to a label turns the knob there and plays the click; the
// needle then shows the quantity worked out from that position's pair of
// host variables.
#include <cstdint>

#include "frame/elements.h"
#include "frame/gauge_frame.h"
#include "frame/mouse_lists.h"
#include "sound/sound_context.h"

namespace {

enum Bitmap : std::uint32_t { kFace = 1000, kNeedle = 2000, kDialOverlay = 3000, kSelector = 4000 };

// The needle's own variable; its callback reads the pairs instead.
constexpr std::uint32_t kNeedleToken = 1;
constexpr std::uint32_t kHelpId = 0xA604;
constexpr std::uint32_t kSelectorFrames = 6;

// The quantity is a pair's product over a divisor, in whole gallons on the 0 to 330 scale.
constexpr double kDivisor = 8388600.0;
constexpr double kHalvingDivisor = 16777200.0;  // twice kDivisor: labels 5 and 6 show half
constexpr double kFullScale = 330.0;
constexpr double kEmpty = 0.0;

// The selector's position, 0 to 5 (labels 1 to 6). Only the click callbacks
// write it; it lives as long as the module, across kills and installs.
std::uint8_t selector_position = 0;

// The ten standalone variables: each tank's level (2^23 is full) and
// capacity (US gallons), bound at initialize in this order.
MODULE_VAR left_main_tank_level = {.token = 291};
MODULE_VAR left_main_tank_capacity = {.token = 292};
MODULE_VAR right_main_tank_level = {.token = 293};
MODULE_VAR right_main_tank_capacity = {.token = 294};
MODULE_VAR left_aux_tank_level = {.token = 297};
MODULE_VAR left_aux_tank_capacity = {.token = 298};
MODULE_VAR right_aux_tank_level = {.token = 299};
MODULE_VAR right_aux_tank_capacity = {.token = 300};
MODULE_VAR centre_tank_level = {.token = 289};
MODULE_VAR centre_tank_capacity = {.token = 290};

MODULE_VAR* const bind_at_initialize[] = {
    &left_main_tank_level,
    &left_main_tank_capacity,
    &right_main_tank_level,
    &right_main_tank_capacity,
    &left_aux_tank_level,
    &left_aux_tank_capacity,
    &right_aux_tank_level,
    &right_aux_tank_capacity,
    &centre_tank_level,
    &centre_tank_capacity,
    nullptr,
};

// The pair of variables each selector position (label 1 to 6) reads, and its divisor.
struct TankPair {
    MODULE_VAR* first;
    MODULE_VAR* second;
    double divisor;
};

const TankPair tank_pairs[kSelectorFrames] = {
    {.first = &left_main_tank_level, .second = &left_main_tank_capacity, .divisor = kDivisor},
    {.first = &left_aux_tank_level, .second = &left_aux_tank_capacity, .divisor = kDivisor},
    {.first = &right_main_tank_level, .second = &right_main_tank_capacity, .divisor = kDivisor},
    {.first = &right_aux_tank_level, .second = &right_aux_tank_capacity, .divisor = kDivisor},
    {.first = &centre_tank_level, .second = &centre_tank_capacity, .divisor = kHalvingDivisor},
    {.first = &centre_tank_level, .second = &centre_tank_capacity, .divisor = kHalvingDivisor},
};

// The quantity in whole gallons, 0 to 330. The quotient is held to the scale
// while it is still a floating-point number, and only then truncated: a
// quotient beyond the range of an integer, or not a number, has no whole
// value of its own. Every quotient within the scale is truncated as it is.
double GAUGE_CALL fuel_quantity_cb(MODULE_VAR* /*variable*/) {
    const TankPair& pair = tank_pairs[selector_position];
    frame::services()->lookup_var(pair.first);
    frame::services()->lookup_var(pair.second);
    const double quotient = pair.second->value * pair.first->value / pair.divisor;
    if (quotient > kFullScale) return kFullScale;
    if (!(quotient >= kEmpty)) return kEmpty;
    return static_cast<double>(static_cast<std::int32_t>(quotient));
}

double GAUGE_CALL tank_selector_cb(MODULE_VAR* /*variable*/) {
    return static_cast<double>(selector_position);
}

SoundEntry click_entry = {.name = "Wave1", .handle = nullptr};
SoundEntry* sound_table[] = {&click_entry, nullptr};

void open_sounds(ModuleHandle resources) {
    open_sound_context(sound_table, static_cast<HMODULE>(resources));
}

void close_sounds() {
    close_sound_context(sound_table);
}

// A click next to a label: the knob turns there and the click plays once,
// whether or not there is sound.
std::int32_t select_tank(std::uint8_t position) {
    selector_position = position;
    play_sound_entry(&click_entry, 0);
    return 1;
}

std::int32_t GAUGE_CALL selector_pos0_mouse_cb(PIXPOINT*, std::uint32_t) {
    return select_tank(0);
}
std::int32_t GAUGE_CALL selector_pos1_mouse_cb(PIXPOINT*, std::uint32_t) {
    return select_tank(1);
}
std::int32_t GAUGE_CALL selector_pos2_mouse_cb(PIXPOINT*, std::uint32_t) {
    return select_tank(2);
}
std::int32_t GAUGE_CALL selector_pos3_mouse_cb(PIXPOINT*, std::uint32_t) {
    return select_tank(3);
}
std::int32_t GAUGE_CALL selector_pos4_mouse_cb(PIXPOINT*, std::uint32_t) {
    return select_tank(4);
}
std::int32_t GAUGE_CALL selector_pos5_mouse_cb(PIXPOINT*, std::uint32_t) {
    return select_tank(5);
}

NONLINEARITY fuel_table[] = {
    {.face_point = {58, 165}, .value = 0.0, .degrees = 0.0},
    {.face_point = {90, 148}, .value = 50.0, .degrees = 0.0},
    {.face_point = {113, 141}, .value = 100.0, .degrees = 0.0},
    {.face_point = {142, 138}, .value = 150.0, .degrees = 0.0},
    {.face_point = {171, 141}, .value = 200.0, .degrees = 0.0},
    {.face_point = {195, 147}, .value = 250.0, .degrees = 0.0},
    {.face_point = {224, 162}, .value = 330.0, .degrees = 0.0},
};

constinit ELEMENT_NEEDLE needle_fuel = frame::make_needle({
    .bitmap_id = kNeedle,
    .position = {143, 287},
    .pivot = {0, 5},
    .needle_tip = {164, 5},
    .token = kNeedleToken,
    .callback = fuel_quantity_cb,
    .table = fuel_table,
    .max_degrees_per_second = 0,
});

constinit ELEMENT_ICON dial_overlay = frame::make_dial_overlay(kDialOverlay, nullptr);

// The needle comes after the overlay in the selector's list, so it lies over the dial.
ELEMENT_HEADER* tank_selector_list[] = {&dial_overlay.header, &needle_fuel.header, nullptr};

constinit ELEMENT_ICON tank_selector = frame::make_frame_icon({
    .bitmap_id = kSelector,
    .position = {69, 213},
    .callback = tank_selector_cb,
    .frame_count = kSelectorFrames,
    .next_element = tank_selector_list,
});

ELEMENT_HEADER* face_list[] = {&tank_selector.header, nullptr};

constinit ELEMENT_STATIC_IMAGE face = frame::make_face(kFace, face_list);

ELEMENT_HEADER* head_element = &face.header;

// The tooltip area, then one click area beside each label, round the knob.
constinit MOUSERECT mouse_list[] = {
    frame::tooltip_area(kHelpId),
    frame::click_area(73, 323, 71, 64, selector_pos0_mouse_cb),   // label 1, lower left
    frame::click_area(14, 242, 81, 81, selector_pos1_mouse_cb),   // label 2, left
    frame::click_area(73, 178, 71, 64, selector_pos2_mouse_cb),   // label 3, upper left
    frame::click_area(144, 178, 71, 64, selector_pos3_mouse_cb),  // label 4, upper right
    frame::click_area(194, 242, 81, 81, selector_pos4_mouse_cb),  // label 5, right
    frame::click_area(144, 323, 71, 64, selector_pos5_mouse_cb),  // label 6, lower right
    frame::end_of_tooltip_area(),
    frame::end_of_list(),
};

}  // namespace

constinit GAUGEHDR gauge_header = frame::make_gauge_header("Fuel_Gauge", &head_element);

constinit const frame::GaugeModule gauge_module = {
    .head_element = &head_element,
    .mouse_list = mouse_list,
    .bind_at_initialize = bind_at_initialize,
    .install_addition = open_sounds,
    .kill_addition = close_sounds,
};
