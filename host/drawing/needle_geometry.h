// Where a needle points: the direction, seen from the needle's position on
// the face, that its nonlinearity table gives for a value. Shared by the
// host's drawing and the art that paints the dials, so a painted mark lies
// exactly where the needle points for its value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "frame/abi.h"

namespace host {

// A table claiming more rows than this is taken to have this many.
inline constexpr std::uint32_t kMaxTableRows = 4096;

// The rows of a needle's nonlinearity table that the host reads, in table
// order: as many as the needle claims, up to kMaxTableRows; none when it
// has no table. Everything that aims a needle or proves one reads these.
std::span<const NONLINEARITY> needle_rows(const ELEMENT_NEEDLE& needle);

// Direction in radians in face-pixel coordinates (x right, y down), so a
// growing angle turns clockwise on screen; 0 points right, -pi/2 points up.
// Worked out with the host's own arc tangent (host/drawing/trigonometry.h),
// the same on every build.
double direction_to(PIXPOINT from, PIXPOINT to);

// The shortest signed turn from one direction to another, in (-pi, pi].
double shortest_turn(double from, double to);

// The direction for a value: the first pair of consecutive rows, in table
// order, whose values bracket it, turned between their directions by the
// shorter arc in proportion; outside every pair, the row with the nearest
// value. Not-a-number and an empty table give no direction.
std::optional<double> needle_direction(PIXPOINT position, std::span<const NONLINEARITY> table,
                                       double value);

// A needle's table as its travel, worked out once: each row's direction
// along the travel (row 0's direction, then each row's following the one
// before by the shorter turn) and the turn from each row to the next.
struct NeedleTravel {
    std::vector<double> angle;  // one a row
    std::vector<double> turn;   // one a pair of consecutive rows
};
NeedleTravel needle_travel(PIXPOINT position, std::span<const NONLINEARITY> table);

// The direction for a value measured along the needle's travel worked out
// before: each row's direction follows the previous row's by the shorter
// arc, so the angles of a table whose scale spans more than half a turn run
// on without a jump. Equal to needle_direction() modulo a full turn; a
// needle that moves between two values by this angle sweeps over its dial,
// never across the gap in it.
std::optional<double> travel_angle(const NeedleTravel& travel, std::span<const NONLINEARITY> table,
                                   double value);

}  // namespace host
