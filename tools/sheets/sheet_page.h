// A gauge's proof sheet as one picture: a title, a row of small drawings for
// each needle (its shown value pinned at each value of its table and at its
// callback's limits, labelled with the value and how far the drawn needle
// lies from the table's face point, within one degree or outside), then the
// face with every mouse area outlined and numbered, by day and, for a gauge
// with luminous parts, by night beside it, and a legend of the areas.
#pragma once

#include <string>
#include <vector>

#include "host/bitmaps/canvas.h"
#include "tools/sheets/area_map.h"
#include "tools/sheets/needle_proof.h"

namespace sheets {

struct SheetContent {
    std::string title;     // the gauge's name
    std::string subtitle;  // the module and the face's size
    // Per needle, a heading line ("needle 3000, token 135 engine1_tachometer"),
    // and a line under it naming the other variables its callback reads ("" for
    // none).
    std::vector<std::string> needle_headings;
    std::vector<std::string> needle_notes;
    std::vector<NeedleProof> needles;
    std::vector<MouseAreaRow> areas;
    host::Canvas face_by_day;    // at the area map's scale
    host::Canvas face_by_night;  // empty for a gauge without luminous parts
    double face_scale;           // canvas pixels a face pixel in the faces above
};

host::Canvas draw_sheet(const SheetContent& content);

}  // namespace sheets
