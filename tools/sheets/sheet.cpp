#include "tools/sheets/sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "host/gauge/gauge.h"
#include "host/host_error.h"
#include "host/variables/variable_catalogue.h"
#include "host/variables/variable_store.h"
#include "tools/sheets/sheet_page.h"

namespace sheets {
namespace {

// The small drawings of the needle rows, and the faces of the area map, are
// drawn to fit these many pixels on their longer side.
constexpr double kCellSide = 150.0;
constexpr double kFaceSide = 430.0;

double scale_to_fit(host::Size face, double side) {
    const int longer = std::max(face.width, face.height);
    return longer > 0 ? side / longer : 1.0;
}

// "Needle 3000, token 135 engine1_tachometer [rpm x 8/3 (12000 is 4500 rpm)], through its value
// callback"; the needle's own variable is left out when its callback's reading does not follow it.
std::string needle_heading(const ELEMENT_NEEDLE& needle, const NeedleSources& sources) {
    std::string heading = "Needle " + std::to_string(needle.header.bitmap_id);
    const std::uint32_t token = needle.source_var.token;
    if (token != 0 && sources.own_variable) {
        heading += ", token " + std::to_string(token);
        if (const host::VariableInfo* info = host::find_variable(token)) {
            heading += std::string(" ") + info->name + " [" + info->unit + "]";
        }
    }
    heading += needle.callback != nullptr ? ", through its value callback" : ", shown as it is";
    return heading;
}

// The other variables the needle's callback reads, or "" for none: "Its value callback also
// reads engine1_boost_correction [1/4000 of the reading, from 3000 rpm] and engine1_rpm [rpm],
// with the gauge as it starts."
std::string needle_note(const ELEMENT_NEEDLE& needle, const NeedleSources& sources) {
    std::vector<std::string> others;
    for (const std::uint32_t read : sources.looked_up) {
        if (read == needle.source_var.token && sources.own_variable) continue;
        const host::VariableInfo* info = host::find_variable(read);
        others.push_back(info != nullptr ? std::string(info->name) + " [" + info->unit + "]"
                                         : "token " + std::to_string(read));
    }
    if (others.empty()) return "";
    std::string note =
        sources.own_variable ? "Its value callback also reads " : "Its value callback reads ";
    for (std::size_t i = 0; i < others.size(); ++i) {
        if (i > 0) note += i + 1 == others.size() ? " and " : ", ";
        note += others[i];
    }
    return note + ", with the gauge as it starts.";
}

bool has_luminous_parts(const host::Gauge& gauge) {
    for (const ELEMENT_HEADER* element : gauge.elements()) {
        if ((element->image_flags & IMAGE_USE_LUMINOUS) != 0) return true;
    }
    return false;
}

host::Canvas face_drawing(host::Gauge& gauge, double scale, host::Lighting lighting) {
    const host::Size face = gauge.face_size();
    host::Canvas canvas(static_cast<int>(std::lround(face.width * scale)),
                        static_cast<int>(std::lround(face.height * scale)));
    gauge.generate();
    gauge.draw(canvas, host::Placement{.scale_x = scale, .scale_y = scale}, lighting);
    return canvas;
}

}  // namespace

host::Canvas make_sheet(const std::string& path) {
    host::variables().reset();
    SheetContent content;
    {
        // A sheet proves the module as the host runs it, which is not the
        // module when the host had to refuse part of it.
        auto gauge = host::Gauge::open(path);
        gauge->start();
        const std::vector<std::string>& problems = gauge->problems();
        if (!problems.empty()) {
            const std::size_t more = problems.size() - 1;
            throw host::Error(
                path + ": " + problems.front() +
                (more > 0 ? " (and " + std::to_string(more) + " more)" : "") +
                "; the host had to refuse part of the module, so it draws no proof sheet of it");
        }
    }
    content.areas = mouse_areas(path);
    auto gauge = host::Gauge::open(path);
    gauge->start();
    const host::Size face = gauge->face_size();
    content.title = gauge->name();
    content.subtitle = std::filesystem::path(path).filename().string() + ", face " +
                       std::to_string(face.width) + " x " + std::to_string(face.height) +
                       " pixels. Needles drawn at each value of their tables and at their "
                       "callbacks' limits; on the mark when within 1 degree of the table's point.";
    content.needles = prove_needles(*gauge, scale_to_fit(face, kCellSide));
    for (const NeedleProof& proof : content.needles) {
        const NeedleSources sources = needle_sources(*proof.needle);
        content.needle_headings.push_back(needle_heading(*proof.needle, sources));
        content.needle_notes.push_back(needle_note(*proof.needle, sources));
    }
    content.face_scale = scale_to_fit(face, kFaceSide);
    content.face_by_day = face_drawing(*gauge, content.face_scale, host::Lighting::day);
    if (has_luminous_parts(*gauge)) {
        content.face_by_night = face_drawing(*gauge, content.face_scale, host::Lighting::night);
    }
    return draw_sheet(content);
}

}  // namespace sheets
