#include "host/texture_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host {
namespace {

constexpr std::uint32_t kLowLanes = 0x00FF00FF;   // red and blue
constexpr std::uint32_t kHighLanes = 0xFF00FF00;  // green and alpha
constexpr int kFractionBits = 16;
constexpr double kFixedOne = 65536.0;
// Keeps every fixed-point sum of a row within 32 bits.
constexpr double kMaxTexelsPerPixel = 4096.0;

// A coordinate in 16.16 fixed point, rounded, held where the arithmetic cannot overflow.
inline std::int32_t to_fixed(double value) {
    constexpr double kLimit = 1073741824.0;  // 2^30
    const double fixed = std::clamp(value * kFixedOne, -kLimit, kLimit);
    return static_cast<std::int32_t>(fixed < 0.0 ? fixed - 0.5 : fixed + 0.5);
}

inline Pixel dimmed(Pixel p, std::uint32_t brightness) {
    const std::uint32_t low = (((p & kLowLanes) * brightness) >> 8) & kLowLanes;
    const std::uint32_t green = (((p & 0x0000FF00) * brightness) >> 8) & 0x0000FF00;
    return low | green | (p & 0xFF000000);
}

// The four texels around a sample point weighed by the point's fractions
// (0 to 255) across and down; the weights add up to 256.
inline Pixel bilinear(Pixel p00, Pixel p10, Pixel p01, Pixel p11, std::uint32_t fu,
                      std::uint32_t fv) {
    const std::uint32_t w11 = (fu * fv + 128) >> 8;
    const std::uint32_t w10 = fu - w11;
    const std::uint32_t w01 = fv - w11;
    const std::uint32_t w00 = 256 - fu - fv + w11;
    const std::uint32_t low = (((p00 & kLowLanes) * w00 + (p10 & kLowLanes) * w10 +
                                (p01 & kLowLanes) * w01 + (p11 & kLowLanes) * w11) >>
                               8) &
                              kLowLanes;
    const std::uint32_t high = (((p00 >> 8) & kLowLanes) * w00 + ((p10 >> 8) & kLowLanes) * w10 +
                                ((p01 >> 8) & kLowLanes) * w01 + ((p11 >> 8) & kLowLanes) * w11) &
                               kHighLanes;
    return low | high;
}

// d = s + d (255 - alpha of s) / 255, with rounding.
inline void blend_over(Pixel& d, Pixel s) {
    const std::uint32_t alpha = s >> 24;
    if (alpha == 0) return;
    if (alpha == 255) {
        d = s;
        return;
    }
    const std::uint32_t keep = 255 - alpha;
    std::uint32_t low = (d & kLowLanes) * keep;
    low = ((low + ((low >> 8) & kLowLanes) + 0x00800080) >> 8) & kLowLanes;
    std::uint32_t high = ((d >> 8) & kLowLanes) * keep;
    high = (high + ((high >> 8) & kLowLanes) + 0x00800080) & kHighLanes;
    d = s + (low | high);
}

// The x range [first, last) of one canvas row on which f(x) = start + step x
// lies in [0, limit); `inverse` is 1 / step, the same for every row.
void narrow_span(double start, double step, double inverse, double limit, double& first,
                 double& last) {
    if (step == 0.0) {
        if (start < 0.0 || start >= limit) last = first;  // nothing
        return;
    }
    double a = -start * inverse;
    double b = (limit - start) * inverse;
    if (a > b) std::swap(a, b);
    first = std::max(first, a);
    last = std::min(last, b);
}

// Narrows [begin, end) to the steps k at which start + step k lies in
// [0, max]; the floating-point span is at most a step or two wide of it.
void keep_inside(std::int32_t start, std::int32_t step, std::int32_t max, int& begin, int& end) {
    const auto inside = [&](int k) {
        const std::int64_t at = start + static_cast<std::int64_t>(step) * k;
        return at >= 0 && at <= max;
    };
    while (begin < end && !inside(begin)) ++begin;
    while (end > begin && !inside(end - 1)) --end;
}

struct SpanWalk {
    std::int32_t u, v, du, dv;  // 16.16 sample positions in the padded texture
};

// One row of the canvas: each pixel blends the bilinear sample at (u, v).
template <bool kDimmed>
void draw_span(Pixel* __restrict out, int count, const Pixel* __restrict texels, int stride,
               SpanWalk walk, std::uint32_t brightness) {
    std::int32_t u = walk.u, v = walk.v;
    for (int i = 0; i < count; ++i, u += walk.du, v += walk.dv) {
        const Pixel* p = texels + (v >> kFractionBits) * stride + (u >> kFractionBits);
        const Pixel p00 = p[0], p10 = p[1], p01 = p[stride], p11 = p[stride + 1];
        if ((p00 | p10 | p01 | p11) == 0) continue;
        Pixel s = p00;
        if (p10 != p00 || p01 != p00 || p11 != p00) {  // inside an even area: nothing to filter
            const std::uint32_t fu = (static_cast<std::uint32_t>(u) >> 8) & 0xFF;
            const std::uint32_t fv = (static_cast<std::uint32_t>(v) >> 8) & 0xFF;
            s = bilinear(p00, p10, p01, p11, fu, fv);
        }
        if constexpr (kDimmed) s = dimmed(s, brightness);
        blend_over(out[i], s);
    }
}

// A picture placed pixel on pixel: no filtering to do.
bool whole_pixel_placement(const Affine& m) {
    return m.xx == 1.0 && m.yy == 1.0 && m.xy == 0.0 && m.yx == 0.0 && m.tx == std::floor(m.tx) &&
           m.ty == std::floor(m.ty) && std::fabs(m.tx) < kMaxBitmapSide * 4.0 &&
           std::fabs(m.ty) < kMaxBitmapSide * 4.0;
}

void draw_pixel_on_pixel(Canvas& canvas, const Texture& texture, int left, int top,
                         std::uint32_t brightness) {
    const int x_begin = std::max(0, left), x_end = std::min(canvas.width, left + texture.width);
    const int y_begin = std::max(0, top), y_end = std::min(canvas.height, top + texture.height);
    for (int y = y_begin; y < y_end; ++y) {
        const Pixel* in = &texture.padded[static_cast<std::size_t>(y - top + 1) * texture.stride()];
        Pixel* out = &canvas.pixels[static_cast<std::size_t>(y) * canvas.width];
        for (int x = x_begin; x < x_end; ++x) {
            Pixel s = in[x - left + 1];
            if (s == 0) continue;
            if (brightness < kFullBrightness) s = dimmed(s, brightness);
            blend_over(out[x], s);
        }
    }
}

}  // namespace

void draw_texture(Canvas& canvas, const Texture& texture, const Affine& m,
                  std::uint32_t brightness) {
    if (texture.empty() || canvas.width == 0 || canvas.height == 0) return;
    if (whole_pixel_placement(m)) {
        draw_pixel_on_pixel(canvas, texture, static_cast<int>(m.tx), static_cast<int>(m.ty),
                            brightness);
        return;
    }
    const double det = m.xx * m.yy - m.xy * m.yx;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return;

    // Canvas to texture: (u, v) = inverse (x - tx, y - ty).
    const double ux = m.yy / det, uy = -m.xy / det;
    const double vx = -m.yx / det, vy = m.xx / det;

    // The canvas rows and columns the texture (with its border) can reach.
    double min_x = 1e300, max_x = -1e300, min_y = 1e300, max_y = -1e300;
    const double corners[4][2] = {{-1.0, -1.0},
                                  {texture.width + 1.0, -1.0},
                                  {-1.0, texture.height + 1.0},
                                  {texture.width + 1.0, texture.height + 1.0}};
    for (const auto& c : corners) {
        const double x = m.xx * c[0] + m.xy * c[1] + m.tx;
        const double y = m.yx * c[0] + m.yy * c[1] + m.ty;
        min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        min_y = std::min(min_y, y), max_y = std::max(max_y, y);
    }
    if (!(max_x > 0.0 && max_y > 0.0 && min_x < canvas.width && min_y < canvas.height)) return;
    const int row_begin = std::max(0, static_cast<int>(std::floor(min_y)));
    const int row_end = std::min(canvas.height, static_cast<int>(std::ceil(max_y)) + 1);
    const int column_begin = std::max(0, static_cast<int>(std::floor(min_x)));
    const int column_end = std::min(canvas.width, static_cast<int>(std::ceil(max_x)) + 1);

    // Sample positions in the padded texture, where texel centres are whole
    // numbers: s = inverse(pixel centre) - 0.5 + 1.
    const double u_limit = texture.width + 1.0;
    const double v_limit = texture.height + 1.0;
    const std::int32_t u_max = static_cast<std::int32_t>(u_limit * kFixedOne) - 1;
    const std::int32_t v_max = static_cast<std::int32_t>(v_limit * kFixedOne) - 1;
    // So far reduced that the picture is lost in a pixel or two: nothing to draw.
    if (std::fabs(ux) > kMaxTexelsPerPixel || std::fabs(vx) > kMaxTexelsPerPixel) return;
    const std::int32_t du = to_fixed(ux);
    const std::int32_t dv = to_fixed(vx);
    const double u_inverse = ux != 0.0 ? 1.0 / ux : 0.0;
    const double v_inverse = vx != 0.0 ? 1.0 / vx : 0.0;
    const int stride = texture.stride();
    const Pixel* texels = texture.padded.data();

    for (int y = row_begin; y < row_end; ++y) {
        const double cy = y + 0.5 - m.ty;
        const double u0 = ux * (0.5 - m.tx) + uy * cy + 0.5;
        const double v0 = vx * (0.5 - m.tx) + vy * cy + 0.5;
        double first = column_begin, last = column_end;
        narrow_span(u0, ux, u_inverse, u_limit, first, last);
        narrow_span(v0, vx, v_inverse, v_limit, first, last);
        if (!(first < last)) continue;
        int x_begin = std::max(column_begin, static_cast<int>(std::floor(first)));
        int x_end = std::min(column_end, static_cast<int>(std::ceil(last)));
        const std::int32_t u = to_fixed(u0 + ux * x_begin);
        const std::int32_t v = to_fixed(v0 + vx * x_begin);
        // Only the pixels whose sample lies inside the padded texture.
        int k_begin = 0, k_end = x_end - x_begin;
        keep_inside(u, du, u_max, k_begin, k_end);
        keep_inside(v, dv, v_max, k_begin, k_end);
        if (k_begin >= k_end) continue;
        Pixel* out = &canvas.pixels[static_cast<std::size_t>(y) * canvas.width + x_begin];
        const SpanWalk walk{.u = u + k_begin * du, .v = v + k_begin * dv, .du = du, .dv = dv};
        if (brightness < kFullBrightness) {
            draw_span<true>(out + k_begin, k_end - k_begin, texels, stride, walk, brightness);
        } else {
            draw_span<false>(out + k_begin, k_end - k_begin, texels, stride, walk, brightness);
        }
    }
}

void TextureLevels::draw(Canvas& canvas, const Affine& to_canvas, std::uint32_t brightness) {
    if (empty()) return;
    // How many canvas pixels one texel spans, on average over both axes.
    const double span =
        std::sqrt(std::fabs(to_canvas.xx * to_canvas.yy - to_canvas.xy * to_canvas.yx));
    std::size_t level = 0;
    double factor = 1.0;
    // The level nearest in size, counted in halvings: a reduced copy is used
    // from 1 / sqrt(2) of the full size down.
    while (span * factor * std::numbers::sqrt2 <= 1.0 && levels_[level].width > 1 &&
           levels_[level].height > 1) {
        if (level + 1 == levels_.size()) levels_.push_back(half_size(levels_[level]));
        ++level;
        factor *= 2.0;
    }
    // Level texels are `factor` full texels wide.
    Affine m = to_canvas;
    m.xx *= factor, m.xy *= factor, m.yx *= factor, m.yy *= factor;
    draw_texture(canvas, levels_[level], m, brightness);
}

void composite(Canvas& canvas, const Canvas& layer, int x, int y, std::uint32_t brightness) {
    for (int row = 0; row < layer.height; ++row) {
        const int cy = y + row;
        if (cy < 0 || cy >= canvas.height) continue;
        for (int column = 0; column < layer.width; ++column) {
            const int cx = x + column;
            if (cx < 0 || cx >= canvas.width) continue;
            Pixel s = layer.at(column, row);
            if (brightness < kFullBrightness) s = dimmed(s, brightness);
            blend_over(canvas.at(cx, cy), s);
        }
    }
}

void apply_mask(Canvas& layer, const Canvas& mask) {
    for (std::size_t i = 0; i < layer.pixels.size(); ++i) {
        const std::uint32_t share = mask.pixels[i] >> 24;
        if (share == 255) continue;
        const Pixel p = layer.pixels[i];
        std::uint32_t low = (p & kLowLanes) * share;
        low = ((low + ((low >> 8) & kLowLanes) + 0x00800080) >> 8) & kLowLanes;
        std::uint32_t high = ((p >> 8) & kLowLanes) * share;
        high = (high + ((high >> 8) & kLowLanes) + 0x00800080) & kHighLanes;
        layer.pixels[i] = low | high;
    }
}

}  // namespace host
