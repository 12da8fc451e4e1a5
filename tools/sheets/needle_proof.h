// The proof of a gauge's needles: each needle's shown value pinned at every
// value of its table and at its callback's limits, the gauge drawn, and the
// drawn needle's direction measured from its pixels against the direction
// of the table's face point for that value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frame/abi.h"
#include "host/bitmaps/canvas.h"
#include "host/gauge/gauge.h"

namespace sheets {

// A drawn needle within this many degrees of its face point is on its mark.
inline constexpr double kMostDegreesOff = 1.0;

struct NeedleCell {
    double value;
    bool is_limit;  // one of the callback's limits rather than a table value
    // Drawn direction minus the face point's, in degrees; nothing when no
    // needle pixel was found where the needle should reach.
    std::optional<double> degrees_off;
    bool on_mark() const {
        return degrees_off && *degrees_off <= kMostDegreesOff && *degrees_off >= -kMostDegreesOff;
    }
    host::Canvas picture;  // the whole gauge with the needle at this value
};

struct NeedleProof {
    const ELEMENT_NEEDLE* needle;
    std::vector<NeedleCell> cells;
};

// Every needle of the started gauge, in drawing order. Each cell's picture
// is the gauge drawn at `picture_scale` with every other element as it
// stands; the needle is left unpinned afterwards.
std::vector<NeedleProof> prove_needles(host::Gauge& gauge, double picture_scale);

// Where a needle's shown value comes from: its own variable, unless it has a
// value callback whose reading does not follow that variable (one that reads
// others instead), and the variables its callback looks up as it reads them,
// in the order it first looks them up, with the gauge as it stands.
struct NeedleSources {
    bool own_variable;
    std::vector<std::uint32_t> looked_up;  // tokens, its own among them only if looked up
};
NeedleSources needle_sources(const ELEMENT_NEEDLE& needle);

// The values a needle is proved at: its table's values in table order, then
// the limits its value callback holds its readings to, where they are not
// already among them. A callback that does not read its own variable has no
// limits.
std::vector<NeedleCell> values_to_prove(const ELEMENT_NEEDLE& needle);

// The direction (radians, face coordinates, clockwise from +x) in which a
// needle drawn alone on `canvas` points, seen from `pivot` (canvas pixels):
// the mean direction of its pixels, weighted by their cover, between half and
// the whole of `reach` from the pivot and within a quarter turn of
// `expected`, so that the tail of a pointer read at both ends is left out.
std::optional<double> measured_direction(const host::Canvas& canvas, double pivot_x, double pivot_y,
                                         double reach, double expected);

}  // namespace sheets
