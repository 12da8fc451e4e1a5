#include "tools/sheets/needle_proof.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <utility>

#include "host/drawing/needle_geometry.h"
#include "host/gauge/service_log.h"

namespace sheets {
namespace {

// The needle is measured drawn alone at this many canvas pixels a face pixel.
constexpr double kMeasureScale = 2.0;
// Of the needle's reach from its pivot, the band whose pixels are measured.
constexpr double kInnerShare = 0.5;
constexpr double kOuterShare = 1.05;
// Readings far beyond any scale, to find where a callback holds them.
constexpr double kFarBeyond = 1e300;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// What the callback shows for a variable holding `value`, or nothing without
// a callback. The callback reads a copy of the needle's variable: the
// module's record is not written.
std::optional<double> callback_reading(const ELEMENT_NEEDLE& needle, double value) {
    if (needle.callback == nullptr) return std::nullopt;
    MODULE_VAR variable = needle.source_var;
    variable.value = value;
    return needle.callback(&variable);
}

bool already_proved(const std::vector<NeedleCell>& cells, double value) {
    for (const NeedleCell& cell : cells) {
        if (cell.value == value) return true;
    }
    return false;
}

double wrapped_degrees(double radians) {
    return host::shortest_turn(0.0, radians) * kDegreesPerRadian;
}

}  // namespace

NeedleSources needle_sources(const ELEMENT_NEEDLE& needle) {
    NeedleSources sources{.own_variable = true, .looked_up = {}};
    if (needle.callback == nullptr) return sources;
    const std::optional<double> below = callback_reading(needle, -kFarBeyond);
    const std::optional<double> above = callback_reading(needle, kFarBeyond);
    sources.own_variable = *below != *above;
    // What the callback looks up, as the host's log of services records it.
    const std::size_t before = host::service_log().calls().size();
    callback_reading(needle, needle.source_var.value);
    const std::vector<host::ServiceCall>& calls = host::service_log().calls();
    for (std::size_t i = std::min(before, calls.size()); i < calls.size(); ++i) {
        if (calls[i].service != host::Service::lookup_var || calls[i].subject == nullptr) continue;
        const std::uint32_t token = static_cast<const MODULE_VAR*>(calls[i].subject)->token;
        if (std::find(sources.looked_up.begin(), sources.looked_up.end(), token) ==
            sources.looked_up.end()) {
            sources.looked_up.push_back(token);
        }
    }
    return sources;
}

std::vector<NeedleCell> values_to_prove(const ELEMENT_NEEDLE& needle) {
    std::vector<NeedleCell> cells;
    for (const NONLINEARITY& row : host::needle_rows(needle)) {
        if (!already_proved(cells, row.value))
            cells.push_back({.value = row.value, .is_limit = false});
    }
    // A callback whose reading does not follow its variable (one that reads
    // other variables instead) has no limits of its own; otherwise a reading
    // held to a finite value short of a reading far beyond is a limit.
    const std::optional<double> below = callback_reading(needle, -kFarBeyond);
    const std::optional<double> above = callback_reading(needle, kFarBeyond);
    if (!below || !above || *below == *above) return cells;
    for (const auto& [beyond, held] : {std::pair{-kFarBeyond, *below}, {kFarBeyond, *above}}) {
        if (!std::isfinite(held) || held == beyond) continue;
        if (!already_proved(cells, held)) cells.push_back({.value = held, .is_limit = true});
    }
    return cells;
}

std::optional<double> measured_direction(const host::Canvas& canvas, double pivot_x, double pivot_y,
                                         double reach, double expected) {
    const double inner = kInnerShare * reach;
    const double outer = kOuterShare * reach;
    const double ex = std::cos(expected);
    const double ey = std::sin(expected);
    double sum_x = 0.0;
    double sum_y = 0.0;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const std::uint32_t cover = host::alpha_of(canvas.at(x, y));
            if (cover == 0) continue;
            const double dx = x + 0.5 - pivot_x;
            const double dy = y + 0.5 - pivot_y;
            const double distance = std::hypot(dx, dy);
            if (distance < inner || distance > outer) continue;
            if (dx * ex + dy * ey <= 0.0) continue;  // more than a quarter turn away
            sum_x += cover * dx / distance;
            sum_y += cover * dy / distance;
        }
    }
    if (sum_x == 0.0 && sum_y == 0.0) return std::nullopt;
    return std::atan2(sum_y, sum_x);
}

std::vector<NeedleProof> prove_needles(host::Gauge& gauge, double picture_scale) {
    std::vector<NeedleProof> proofs;
    const host::Size face = gauge.face_size();
    const host::Placement picture_placement{.scale_x = picture_scale, .scale_y = picture_scale};
    const host::Placement measure_placement{.scale_x = kMeasureScale, .scale_y = kMeasureScale};
    for (const ELEMENT_HEADER* element : gauge.elements()) {
        if (element->kind != ELEMENT_NEEDLE_KIND) continue;
        const auto& needle = *reinterpret_cast<const ELEMENT_NEEDLE*>(element);
        NeedleProof proof{.needle = &needle, .cells = values_to_prove(needle)};
        const double reach = kMeasureScale * std::hypot(needle.needle_tip.x - element->pivot.x,
                                                        needle.needle_tip.y - element->pivot.y);
        const double pivot_x = kMeasureScale * (element->position.x + 0.5);
        const double pivot_y = kMeasureScale * (element->position.y + 0.5);
        for (NeedleCell& cell : proof.cells) {
            gauge.pin_value(element, cell.value);
            gauge.settle();
            cell.picture = host::Canvas(static_cast<int>(std::lround(face.width * picture_scale)),
                                        static_cast<int>(std::lround(face.height * picture_scale)));
            gauge.generate();
            gauge.draw(cell.picture, picture_placement);
            host::Canvas alone(static_cast<int>(std::ceil(face.width * kMeasureScale)),
                               static_cast<int>(std::ceil(face.height * kMeasureScale)));
            gauge.draw_element(alone, element, measure_placement);
            const std::optional<double> aimed =
                host::needle_direction(element->position, host::needle_rows(needle), cell.value);
            if (!aimed) continue;
            const std::optional<double> drawn =
                measured_direction(alone, pivot_x, pivot_y, reach, *aimed);
            if (drawn) cell.degrees_off = wrapped_degrees(*drawn - *aimed);
        }
        gauge.unpin_value(element);
        gauge.settle();
        proofs.push_back(std::move(proof));
    }
    return proofs;
}

}  // namespace sheets
