// The cabin sound switch's rows of the shared tables: the switch's frame
// callback shows the state its one click area toggles; the fault sweep
// clicks it on and off, then on and off again with the buffers lost.
#include "tests/support/deliverable_rows.h"

namespace gauge_rows {
namespace {

double switch_frame(double, HostValues, int on) {
    return static_cast<double>(on);
}

}  // namespace

const DeliverableRows& cabin_sound() {
    static const DeliverableRows rows = {
        .frame = {.gauge_name = "Jukebox_Sound", .default_size_mm = 57, .mouse_list = true},
        .callbacks = {{.bitmap_id = 2000,
                       .name = "sound_switch_cb",
                       .low = 0.0,
                       .high = 1.0,
                       .driver = StateDriver::toggle,
                       .states = 2,
                       .reading = switch_frame}},
        .sound_clicks =
            {
                {.name = "click 1 (on)", .area = 0},
                {.name = "click 2 (off)", .area = 0},
                {.name = "click 3 (on), buffers lost", .area = 0, .buffers_lost = true},
                {.name = "click 4 (off), buffers lost", .area = 0, .buffers_lost = true},
            },
    };
    return rows;
}

}  // namespace gauge_rows
