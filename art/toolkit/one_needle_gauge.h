// A whole gauge of one needle over a round marked dial (marked_dial.h): the
// face (the dial in its round bezel, filling the face's upper square, and
// whatever the program adds below it), the luminous overlay (the dial alone,
// on that square) and the needle, all placed from the module's records and
// stored with previews of the needle at chosen readings. The suction and
// de-icer pressure gauges are drawn this way, each program holding only its
// own marks, legends and sizes.
//
//     int main(int argc, char** argv) {
//         return dial_art::write_one_needle_gauge(argc, argv, Linkage, kGauge);
//     }
#pragma once

#include <cairo.h>

#include <span>
#include <string_view>

#include "art/toolkit/marked_dial.h"
#include "art/toolkit/needle.h"
#include "frame/abi.h"

namespace dial_art {

// The needle picture, pointing right along the pivot's row from the end of
// its tail to the picture's right edge.
struct OneNeedlePicture {
    int width;
    int height;
    double tail_length;  // from the hub's centre back to the tail's end
    // Widths, paints and the hub: its pivot, pointer_end and tail_end are
    // not read, as the records' pivot and the lengths above give them.
    art::NeedleStyle style;
};

// A preview of the whole gauge with the needle at a reading in the dial's
// units.
struct OneNeedleReading {
    std::string_view name;
    double unit;
};

struct OneNeedleGauge {
    int face_width;  // the dial overlay's side too
    int face_height;
    ScaleMarks marks;
    std::span<const Legend> legends;
    MarkedDialLayout layout;
    OneNeedlePicture needle;
    std::span<const OneNeedleReading> readings;
    // Drawn on the face last (a name plate below the dial); null for nothing.
    void (*finish_face)(cairo_t* cr) = nullptr;
};

// Draws the three pictures, the scale placed from the needle's table, and
// stores them as write_pictures does, as the bitmaps the records give the
// three elements: the face 1000, the dial overlay 2000, the needle 3000;
// the process's exit status.
int write_one_needle_gauge(int argc, char** argv, const LINKAGE& linkage,
                           const OneNeedleGauge& gauge);

}  // namespace dial_art
