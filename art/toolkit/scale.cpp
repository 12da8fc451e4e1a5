#include "art/toolkit/scale.h"

#include <cmath>

#include "art/toolkit/fail.h"
#include "art/toolkit/gauge_records.h"
#include "host/needle_geometry.h"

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

Scale Scale::linear(Point centre, double value_a, double angle_a, double value_b, double angle_b) {
    return Scale(centre, [=](double value) {
        return angle_a + (value - value_a) / (value_b - value_a) * (angle_b - angle_a);
    });
}

}  // namespace art
