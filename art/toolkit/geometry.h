// Points and rectangles in cairo's user space, where pixel (x, y) covers the
// square from (x, y) to (x + 1, y + 1) and its centre is (x + 0.5, y + 0.5).
#pragma once

#include <cmath>

#include "frame/abi.h"

namespace art {

struct Point {
    double x;
    double y;
};

struct Rect {
    double x;
    double y;
    double width;
    double height;
};

// The centre of a pixel named by the records (needle positions, pivots,
// table points), where a needle turns about and points at.
constexpr Point pixel_centre(PIXPOINT pixel) {
    return {pixel.x + 0.5, pixel.y + 0.5};
}

// The point at a distance from a centre in a direction (radians, y down, so a
// growing angle turns clockwise; 0 points right, -pi/2 up).
inline Point polar(Point centre, double angle, double radius) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

}  // namespace art
