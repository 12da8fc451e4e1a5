/*
 * Builds the functions that turn a value into an angle for a Scale. A needle's scale asks the host
 * for each direction, and the continued one wraps it, adding straight runs beyond the table's
 * ends. Scales made from a needle keep a view of its table rather than a copy, so the records must
 * outlive them.
 */
#include "art/toolkit/scale.h"

#include <algorithm>
#include <cmath>

#include "art/toolkit/fail.h"
#include "art/toolkit/gauge_records.h"
#include "host/drawing/needle_geometry.h"

namespace art {

Scale Scale::of_needle(const ELEMENT_NEEDLE& needle) {
    const PIXPOINT position = needle.header.position;
    const std::span<const NONLINEARITY> table = table_of(needle);
    return Scale(pixel_centre(position), [position, table](double value) {
        const std::optional<double> direction = host::needle_direction(position, table, value);
        if (!direction || !std::isfinite(*direction)) fail("no needle direction for %g", value);
        return *direction;
    });
}

Scale Scale::of_needle_continued(const ELEMENT_NEEDLE& needle) {
    const PIXPOINT position = needle.header.position;
    const std::span<const NONLINEARITY> table = table_of(needle);
    if (table.size() < 2) fail("needle with bitmap %u has no segment", needle.header.bitmap_id);
    const auto by_value = [](const NONLINEARITY& a, const NONLINEARITY& b) {
        return a.value < b.value;
    };
    // The table may rise or fall, so the lowest value can be in its first or its last row.
    const auto [lowest, highest] = std::minmax_element(table.begin(), table.end(), by_value);
    // An end row and its neighbour in table order: the segment the scale goes
    // on from, in radians per unit of value.
    const auto rate_at = [table, position](std::span<const NONLINEARITY>::iterator end) {
        const auto neighbour = end == table.begin() ? end + 1 : end - 1;
        const double turn = host::shortest_turn(host::direction_to(position, neighbour->face_point),
                                                host::direction_to(position, end->face_point));
        // The sign comes out the same at both ends: from 20 up to 30 a turn of 0.5 gives 0.05, and
        // from 20 down to 10 a turn of -0.5 also gives 0.05. The two rows must differ in value.
        return turn / (end->value - neighbour->value);
    };
    const Scale within = of_needle(needle);
    const NONLINEARITY low = *lowest;
    const NONLINEARITY high = *highest;
    const double low_rate = rate_at(lowest);
    const double high_rate = rate_at(highest);
    return Scale(within.centre(), [within, position, low, high, low_rate, high_rate](double value) {
        if (value < low.value) {
            // With the lowest value 10 and a rate of 0.05, a value of 6 lies 0.2 radians before
            // the end row's direction.
            return host::direction_to(position, low.face_point) + (value - low.value) * low_rate;
        }
        if (value > high.value) {
            return host::direction_to(position, high.face_point) + (value - high.value) * high_rate;
        }
        return within.angle(value);
    });
}

Scale Scale::linear(Point centre, double value_a, double angle_a, double value_b, double angle_b) {
    return Scale(centre, [=](double value) {
        // The two values must differ. With 0 at angle 1 and 100 at angle 3, 25 lies at 1.5; values
        // outside the pair carry on along the same line, and angles aren't wrapped.
        return angle_a + (value - value_a) / (value_b - value_a) * (angle_b - angle_a);
    });
}

}  // namespace art
