#include "art/toolkit/crackle_finish.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "art/toolkit/colour.h"

namespace art {
namespace {

constexpr double kCellSize = 4.5;     // pixels between wrinkles
constexpr double kRidgeWidth = 1.1;   // pixels over which a wrinkle fades into the ground
constexpr double kRidgeShare = 0.55;  // how far a wrinkle's crest goes towards kCrackleRidge
constexpr double kGrain = 0.12;       // share of a fine grain on top
constexpr std::uint32_t kOpaqueArgb = 0xFF000000;

// A well-mixed 32-bit hash (lowbias32), the only source of the pattern.
std::uint32_t hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352D;
    x ^= x >> 15;
    x *= 0x846CA68B;
    x ^= x >> 16;
    return x;
}

double unit(std::uint32_t bits) {
    return (bits & 0xFFFF) / 65535.0;
}

std::uint32_t cell_hash(int cx, int cy, std::uint32_t seed) {
    return hash(static_cast<std::uint32_t>(cx) * 0x9E3779B1u ^
                hash(static_cast<std::uint32_t>(cy) + seed * 0x85EBCA77u));
}

// How much a point lies on a wrinkle: cellular noise, high where the two
// nearest cell points are about equally near (the cells' borders).
double wrinkle(double x, double y, std::uint32_t seed) {
    const int cx = static_cast<int>(std::floor(x / kCellSize));
    const int cy = static_cast<int>(std::floor(y / kCellSize));
    double nearest = std::numeric_limits<double>::max();
    double second = std::numeric_limits<double>::max();
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const std::uint32_t h = cell_hash(cx + dx, cy + dy, seed);
            const double px = (cx + dx + unit(h)) * kCellSize;
            const double py = (cy + dy + unit(h >> 16)) * kCellSize;
            const double distance = std::hypot(px - x, py - y);
            if (distance < nearest) {
                second = nearest;
                nearest = distance;
            } else if (distance < second) {
                second = distance;
            }
        }
    }
    return std::clamp(1.0 - (second - nearest) / kRidgeWidth, 0.0, 1.0);
}

std::uint32_t argb(Rgb colour) {
    return kOpaqueArgb | static_cast<std::uint32_t>(colour.r) << 16 |
           static_cast<std::uint32_t>(colour.g) << 8 | colour.b;
}

}  // namespace

void fill_crackle(cairo_t* cr, Rect area, std::uint32_t seed) {
    const int width = static_cast<int>(std::ceil(area.width));
    const int height = static_cast<int>(std::ceil(area.height));
    cairo_surface_t* texture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    unsigned char* data = cairo_image_surface_get_data(texture);
    const int stride = cairo_image_surface_get_stride(texture);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const double crest = wrinkle(x + 0.5, y + 0.5, seed);
            const double grain = unit(hash(static_cast<std::uint32_t>(y * width + x) ^ seed));
            const double share = std::clamp(crest * kRidgeShare + (grain - 0.5) * kGrain, 0.0, 1.0);
            row[x] = argb(mix(paint::kCrackleBlack, paint::kCrackleRidge, share));
        }
    }
    cairo_surface_mark_dirty(texture);

    cairo_save(cr);
    cairo_set_source_surface(cr, texture, area.x, area.y);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(texture);
}

}  // namespace art
