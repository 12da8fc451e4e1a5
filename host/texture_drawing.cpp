#include "host/texture_drawing.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

constexpr std::uint32_t kLowLanes = 0x00FF00FF;   // red and blue
constexpr std::uint32_t kHighLanes = 0xFF00FF00;  // green and alpha
constexpr int kFractionBits = 16;
constexpr double kFixedOne = 65536.0;
// Keeps every fixed-point sum of a row within 32 bits.
constexpr double kMaxTexelsPerPixel = 4096.0;

// A coordinate in 16.16 fixed point, held where the arithmetic cannot overflow.
inline std::int32_t to_fixed(double value) {
    constexpr double kLimit = 1073741824.0;  // 2^30
    return static_cast<std::int32_t>(std::lround(std::clamp(value * kFixedOne, -kLimit, kLimit)));
}

// a + (b - a) f / 256 in every channel, f from 0 to 256.
inline Pixel mix(Pixel a, Pixel b, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t low = (((a & kLowLanes) * g + (b & kLowLanes) * f) >> 8) & kLowLanes;
    const std::uint32_t high =
        (((a >> 8) & kLowLanes) * g + ((b >> 8) & kLowLanes) * f) & kHighLanes;
    return low | high;
}

inline Pixel dimmed(Pixel p, std::uint32_t brightness) {
    const std::uint32_t low = (((p & kLowLanes) * brightness) >> 8) & kLowLanes;
    const std::uint32_t green = (((p & 0x0000FF00) * brightness) >> 8) & 0x0000FF00;
    return low | green | (p & 0xFF000000);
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
// lies in [0, limit).
void narrow_span(double start, double step, double limit, double& first, double& last) {
    if (step == 0.0) {
        if (start < 0.0 || start >= limit) last = first;  // nothing
        return;
    }
    double a = (0.0 - start) / step;
    double b = (limit - start) / step;
    if (a > b) std::swap(a, b);
    first = std::max(first, a);
    last = std::min(last, b);
}

}  // namespace

void draw_texture(Canvas& canvas, const Texture& texture, const Affine& m,
                  std::uint32_t brightness) {
    if (texture.empty() || canvas.width == 0 || canvas.height == 0) return;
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
    const int stride = texture.stride();
    const Pixel* texels = texture.padded.data();

    for (int y = row_begin; y < row_end; ++y) {
        const double cy = y + 0.5 - m.ty;
        const double u0 = ux * (0.5 - m.tx) + uy * cy + 0.5;
        const double v0 = vx * (0.5 - m.tx) + vy * cy + 0.5;
        double first = column_begin, last = column_end;
        narrow_span(u0, ux, u_limit, first, last);
        narrow_span(v0, vx, v_limit, first, last);
        if (!(first < last)) continue;
        const int x_begin = std::max(column_begin, static_cast<int>(std::floor(first)));
        const int x_end = std::min(column_end, static_cast<int>(std::ceil(last)));

        std::int32_t u = to_fixed(u0 + ux * x_begin);
        std::int32_t v = to_fixed(v0 + vx * x_begin);
        Pixel* out = &canvas.pixels[static_cast<std::size_t>(y) * canvas.width];
        for (int x = x_begin; x < x_end; ++x, u += du, v += dv) {
            const std::int32_t cu = std::clamp(u, 0, u_max);
            const std::int32_t cv = std::clamp(v, 0, v_max);
            const Pixel* p = texels + (cv >> kFractionBits) * stride + (cu >> kFractionBits);
            const Pixel p00 = p[0], p10 = p[1], p01 = p[stride], p11 = p[stride + 1];
            if ((p00 | p10 | p01 | p11) == 0) continue;
            const std::uint32_t fu = (static_cast<std::uint32_t>(cu) >> 8) & 0xFF;
            const std::uint32_t fv = (static_cast<std::uint32_t>(cv) >> 8) & 0xFF;
            Pixel s = mix(mix(p00, p10, fu), mix(p01, p11, fu), fv);
            if (brightness < kFullBrightness) s = dimmed(s, brightness);
            blend_over(out[x], s);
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
    while (span * factor * 2.0 <= 1.0 && levels_[level].width > 1 && levels_[level].height > 1) {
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
