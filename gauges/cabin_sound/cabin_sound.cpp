// Cabin sound switch: a small lever switch. Each click plays the click and
// turns the long cabin sound on or off; the lever shows which.
#include <cstdint>

#include "frame/elements.h"
#include "frame/gauge_frame.h"
#include "frame/mouse_lists.h"
#include "sound/sound_context.h"

namespace {

enum Bitmap : std::uint32_t { kFace = 1000, kSwitch = 2000 };

constexpr std::uint32_t kSwitchFrames = 2;  // off, on
constexpr std::int32_t kSwitchWidth = 29;
constexpr std::int32_t kSwitchHeight = 47;

// 1 while the cabin sound is switched on. Only the click callback writes it;
// it lives as long as the module, across kills and installs.
std::uint8_t switch_on = 0;

// The loop first, so the context loads it before the click.
SoundEntry loop_entry = {.name = "Wave2", .handle = nullptr};
SoundEntry click_entry = {.name = "Wave1", .handle = nullptr};
SoundEntry* sound_table[] = {&loop_entry, &click_entry, nullptr};

void open_sounds(ModuleHandle resources) {
    open_sound_context(sound_table, static_cast<HMODULE>(resources));
}

void close_sounds() {
    close_sound_context(sound_table);
}

double GAUGE_CALL sound_switch_cb(MODULE_VAR* /*variable*/) {
    return static_cast<double>(switch_on);
}

// The click plays; the switch turns over and the loop starts or stops (and
// rewinds), whether or not there is sound.
std::int32_t GAUGE_CALL sound_switch_mouse_cb(PIXPOINT* /*point*/, std::uint32_t /*mouse_flags*/) {
    play_sound_entry(&click_entry, 0);
    if (switch_on == 0) {
        switch_on = 1;
        play_sound_entry(&loop_entry, DSBPLAY_LOOPING);
    } else {
        switch_on = 0;
        stop_sound_entry(&loop_entry);
    }
    return 0;
}

constinit ELEMENT_ICON sound_switch = frame::make_frame_icon({
    .bitmap_id = kSwitch,
    .position = {0, 0},
    .callback = sound_switch_cb,
    .frame_count = kSwitchFrames,
});

ELEMENT_HEADER* face_list[] = {&sound_switch.header, nullptr};

constinit ELEMENT_STATIC_IMAGE face = frame::make_face(kFace, face_list);

ELEMENT_HEADER* head_element = &face.header;

// No tooltip; one click area over the whole switch.
constinit MOUSERECT mouse_list[] = {
    frame::tooltip_area(frame::kNoTooltip),
    frame::click_area(0, 0, kSwitchWidth, kSwitchHeight, sound_switch_mouse_cb),
    frame::end_of_tooltip_area(),
    frame::end_of_list(),
};

}  // namespace

constinit GAUGEHDR gauge_header = frame::make_gauge_header("Jukebox_Sound", &head_element);

constinit const frame::GaugeModule gauge_module = {
    .head_element = &head_element,
    .mouse_list = mouse_list,
    .install_addition = open_sounds,
    .kill_addition = close_sounds,
};
