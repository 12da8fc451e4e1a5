// Fuel gauge with tank selector: a 0 to 330 US-gallon sector dial whose
// needle turns about the selector knob, and a six-position knob below it.
// A click next to a label turns the knob there and plays the click; the
// needle then shows the quantity worked out from that position's pair of
// host variables.
#include <cstdint>

#include "frame/gauge_frame.h"
#include "sound/sound_context.h"

namespace {

enum Bitmap : std::uint32_t { kFace = 1000, kNeedle = 2000, kDialOverlay = 3000, kSelector = 4000 };

constexpr std::uint32_t kNeedleToken =
    1;  // the needle's own variable; its callback reads the pairs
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

// The ten standalone variables, bound at initialize in this order.
MODULE_VAR var_291 = {.token = 291};
MODULE_VAR var_292 = {.token = 292};
MODULE_VAR var_293 = {.token = 293};
MODULE_VAR var_294 = {.token = 294};
MODULE_VAR var_297 = {.token = 297};
MODULE_VAR var_298 = {.token = 298};
MODULE_VAR var_299 = {.token = 299};
MODULE_VAR var_300 = {.token = 300};
MODULE_VAR var_289 = {.token = 289};
MODULE_VAR var_290 = {.token = 290};

MODULE_VAR* const bind_at_initialize[] = {
    &var_291, &var_292, &var_293, &var_294, &var_297, &var_298,
    &var_299, &var_300, &var_289, &var_290, nullptr,
};

// The pair of variables each selector position reads, and its divisor.
struct TankPair {
    MODULE_VAR* first;
    MODULE_VAR* second;
    double divisor;
};

const TankPair tank_pairs[kSelectorFrames] = {
    {.first = &var_291, .second = &var_292, .divisor = kDivisor},         // label 1
    {.first = &var_297, .second = &var_298, .divisor = kDivisor},         // label 2
    {.first = &var_293, .second = &var_294, .divisor = kDivisor},         // label 3
    {.first = &var_299, .second = &var_300, .divisor = kDivisor},         // label 4
    {.first = &var_289, .second = &var_290, .divisor = kHalvingDivisor},  // label 5
    {.first = &var_289, .second = &var_290, .divisor = kHalvingDivisor},  // label 6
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

ELEMENT_NEEDLE needle_fuel = {
    .header = {.kind = ELEMENT_NEEDLE_KIND,
               .bitmap_id = kNeedle,
               .position = {143, 287},
               .pivot = {0, 5},
               .gauge_header = &gauge_header,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var = {.token = kNeedleToken},
    .callback = fuel_quantity_cb,
    .needle_tip = {164, 5},
    .nonlinearity_table = fuel_table,
    .row_count = sizeof(fuel_table) / sizeof(fuel_table[0]),
    .max_degrees_per_second = 0,
};

ELEMENT_ICON dial_overlay = {
    .header = {.kind = ELEMENT_ICON_KIND,
               .bitmap_id = kDialOverlay,
               .gauge_header = &gauge_header,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_TRANSPARENCY},
    .frame_count = 1,
};

// The needle comes after the overlay in the selector's list, so it lies over the dial.
ELEMENT_HEADER* tank_selector_list[] = {&dial_overlay.header, &needle_fuel.header, nullptr};

ELEMENT_ICON tank_selector = {
    .header = {.kind = ELEMENT_ICON_KIND,
               .bitmap_id = kSelector,
               .position = {69, 213},
               .gauge_header = &gauge_header,
               .next_element = tank_selector_list,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var = {.token = 0},
    .callback = tank_selector_cb,
    .frame_count = kSelectorFrames,
};

ELEMENT_HEADER* face_list[] = {&tank_selector.header, nullptr};

ELEMENT_STATIC_IMAGE face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE_KIND,
               .bitmap_id = kFace,
               .gauge_header = &gauge_header,
               .next_element = face_list,
               .image_flags = IMAGE_USE_TRANSPARENCY},
};

ELEMENT_HEADER* head_element = &face.header;

constexpr MOUSERECT click_area(std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height, MouseCallback callback) {
    return MOUSERECT{.type = MOUSE_RECT_CHILD,
                     .x = x,
                     .y = y,
                     .width = width,
                     .height = height,
                     .cursor = CURSOR_HAND,
                     .help_id = 0,
                     .mouse_flags = MOUSE_LEFTSINGLE,
                     .callback = callback};
}

// The tooltip area, then one click area beside each label, round the knob.
MOUSERECT mouse_list[] = {
    {.type = MOUSE_RECT_PARENT, .cursor = CURSOR_NONE, .help_id = kHelpId},
    click_area(73, 323, 71, 64, selector_pos0_mouse_cb),   // label 1, lower left
    click_area(14, 242, 81, 81, selector_pos1_mouse_cb),   // label 2, left
    click_area(73, 178, 71, 64, selector_pos2_mouse_cb),   // label 3, upper left
    click_area(144, 178, 71, 64, selector_pos3_mouse_cb),  // label 4, upper right
    click_area(194, 242, 81, 81, selector_pos4_mouse_cb),  // label 5, right
    click_area(144, 323, 71, 64, selector_pos5_mouse_cb),  // label 6, lower right
    {.type = MOUSE_RECT_END_PARENT, .cursor = CURSOR_NONE},
    {.type = MOUSE_RECT_EOL, .cursor = CURSOR_NONE},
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
