/*
 * Computes the scaled sides as doubles and converts them to int only once both are known to lie
 * between 1 and kMaxPictureSide.
 */
#include "tools/gaugeview/picture_size.h"

#include <cmath>
#include <cstdio>

#include "host/host_error.h"

namespace gaugeview {
namespace {

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

}  // namespace

host::Size scaled_picture_size(host::Size size, double scale) {
    const double width = std::round(size.width * scale);
    const double height = std::round(size.height * scale);
    const std::string drawn = "--scale " + number(scale) + ": " + std::to_string(size.width) +
                              " x " + std::to_string(size.height) + " pixels drawn " +
                              number(width) + " x " + number(height);
    // Written as a negated test so that a side that is not a number is refused too. It must come
    // before the casts, as converting a double that int cannot hold is undefined.
    if (!(width <= kMaxPictureSide && height <= kMaxPictureSide)) {
        throw host::Error(drawn + ", larger than the largest picture (" +
                          std::to_string(kMaxPictureSide) + " pixels a side)");
    }
    // A side of 400 at scale 0.001 is 0.4, which rounds to 0 and is refused here.
    if (!(width >= 1 && height >= 1)) throw host::Error(drawn + ": no pixel to draw");
    return host::Size{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace gaugeview
