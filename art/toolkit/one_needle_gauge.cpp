/*
 * Draws the pictures of a one-needle gauge and hands them to write_pictures, whose result it
 * returns. The needle's record supplies both the scale for the painted marks and the pivot for the
 * needle picture, so the two agree.
 */
#include "art/toolkit/one_needle_gauge.h"

#include <cstdint>
#include <string>
#include <vector>

#include "art/toolkit/art.h"

namespace dial_art {
namespace {

// The bitmap ids the records give the three elements.
constexpr std::uint32_t kFaceBitmap = 1000;
constexpr std::uint32_t kDialOverlayBitmap = 2000;
// Used to find the needle's record, to store its picture and to set its previews, so all three
// must share this id.
constexpr std::uint32_t kNeedleBitmap = 3000;

}  // namespace

int write_one_needle_gauge(int argc, char** argv, const LINKAGE& linkage,
                           const OneNeedleGauge& gauge) {
    const ELEMENT_NEEDLE& needle = art::needle(art::gauge_of(linkage), kNeedleBitmap);
    const art::Scale scale = art::Scale::of_needle(needle);

    art::Canvas face(gauge.face_width, gauge.face_height);
    draw_marked_face(face.cr(), scale, gauge.marks, gauge.legends, gauge.layout);
    if (gauge.finish_face != nullptr) gauge.finish_face(face.cr());
    // A square with the face's width as its side, whatever the face's height.
    art::Canvas overlay(gauge.face_width, gauge.face_width);
    draw_marked_dial(overlay.cr(), scale, gauge.marks, gauge.legends, gauge.layout);
    art::Canvas pointer(gauge.needle.width, gauge.needle.height);
    // A copy, as the gauge is const and the three placement fields are replaced below.
    art::NeedleStyle style = gauge.needle.style;
    style.pivot = needle.header.pivot;
    style.pointer_end = gauge.needle.width;
    // A pivot at x 30 with a tail of 24 puts the tail's end at 6.
    style.tail_end = needle.header.pivot.x - gauge.needle.tail_length;
    art::draw_needle(pointer.cr(), style);

    // Holds pointers to the canvases, which must live until the pictures are written.
    const art::Picture pictures[] = {
        {.id = kFaceBitmap, .canvas = &face},
        {.id = kDialOverlayBitmap, .canvas = &overlay},
        {.id = kNeedleBitmap, .canvas = &pointer},
    };
    std::vector<art::PreviewState> previews;
    for (const OneNeedleReading& reading : gauge.readings) {
        previews.push_back({.name = std::string(reading.name),
                            .settings = {{.bitmap_id = kNeedleBitmap,
                                          .value = reading.unit * gauge.marks.value_per_unit}}});
    }
    return art::write_pictures(argc, argv, linkage, pictures, previews);
}

}  // namespace dial_art
