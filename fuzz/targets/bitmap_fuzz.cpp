// The host's bitmap loader, fed any bytes as a bitmap resource; what it
// accepts is made a texture and drawn turned and reduced, as a needle is.
// An accepted bitmap has a size within the host's limits, one pixel for
// each place, and a depth the host draws.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/targets/fuzz_check.h"
#include "host/bitmaps/bitmap.h"
#include "host/bitmaps/texture.h"
#include "host/drawing/texture_levels.h"

namespace {

constexpr int kCanvasSide = 48;
constexpr double kTurn = 0.7;
constexpr double kReduction = 0.4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto bitmap = host::parse_bitmap(std::span(data, size), &error);
    if (!bitmap) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(bitmap->width > 0 && bitmap->width <= host::kMaxBitmapSide);
    FUZZ_CHECK(bitmap->height > 0 && bitmap->height <= host::kMaxBitmapSide);
    FUZZ_CHECK(bitmap->bits_per_pixel == 8 || bitmap->bits_per_pixel == 24);
    FUZZ_CHECK(bitmap->pixels.size() ==
               static_cast<std::size_t>(bitmap->width) * static_cast<std::size_t>(bitmap->height));

    host::TextureLevels picture(host::make_texture(*bitmap, true));
    host::Canvas canvas(kCanvasSide, kCanvasSide);
    picture.draw(canvas,
                 host::Affine{.xx = 1.0, .xy = 0.0, .tx = 3.0, .yx = 0.0, .yy = 1.0, .ty = 5.0});
    const double c = kReduction * std::cos(kTurn), s = kReduction * std::sin(kTurn);
    picture.draw(canvas, host::Affine{.xx = c, .xy = -s, .tx = 24.0, .yx = s, .yy = c, .ty = 2.0});
    return 0;
}
