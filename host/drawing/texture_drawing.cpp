#include "host/drawing/texture_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "host/bitmaps/pixel_arithmetic.h"
#include "host/drawing/bilinear_span.h"

namespace host {
namespace {

constexpr double kFixedOne = 1 << kSpanFractionBits;
// Keeps every fixed-point sum of a row within 32 bits.
constexpr double kMaxTexelsPerPixel = 4096.0;

// A coordinate in 16.16 fixed point, rounded, held where the arithmetic cannot overflow.
inline std::int32_t to_fixed(double value) {
    constexpr double kLimit = 1073741824.0;  // 2^30
    const double fixed = std::clamp(value * kFixedOne, -kLimit, kLimit);
    return static_cast<std::int32_t>(fixed < 0.0 ? fixed - 0.5 : fixed + 0.5);
}

// n opaque pixels laid on the canvas: copied, or dimmed.
HOST_PIXEL_LOOP void copy_span(Pixel* __restrict out, const Pixel* __restrict in, int n,
                               std::uint32_t brightness) {
    if (brightness >= kFullBrightness) {
        std::memcpy(out, in, static_cast<std::size_t>(n) * sizeof(Pixel));
        return;
    }
    for (int i = 0; i < n; ++i) out[i] = dimmed(in[i], brightness);
}

// n pixels of any coverage composited over the canvas.
HOST_PIXEL_LOOP void blend_span(Pixel* __restrict out, const Pixel* __restrict in, int n,
                                std::uint32_t brightness) {
    if (brightness >= kFullBrightness) {
        for (int i = 0; i < n; ++i) out[i] = over(out[i], in[i]);
        return;
    }
    for (int i = 0; i < n; ++i) out[i] = over(out[i], dimmed(in[i], brightness));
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
// [min, max]; the floating-point span is at most a step or two wide of it.
void keep_inside(std::int32_t start, std::int32_t step, std::int32_t min, std::int32_t max,
                 int& begin, int& end) {
    const auto inside = [&](int k) {
        const std::int64_t at = start + static_cast<std::int64_t>(step) * k;
        return at >= min && at <= max;
    };
    while (begin < end && !inside(begin)) ++begin;
    while (end > begin && !inside(end - 1)) --end;
}

// A picture placed pixel on pixel: no filtering to do.
bool whole_pixel_placement(const Affine& m) {
    return m.xx == 1.0 && m.yy == 1.0 && m.xy == 0.0 && m.yx == 0.0 && m.tx == std::floor(m.tx) &&
           m.ty == std::floor(m.ty) && std::fabs(m.tx) < kMaxBitmapSide * 4.0 &&
           std::fabs(m.ty) < kMaxBitmapSide * 4.0;
}

// Run by run: opaque runs copied whole, partly covering ones blended,
// transparent pixels skipped.
void draw_pixel_on_pixel(Canvas& canvas, const Texture& texture, int left, int top,
                         std::uint32_t brightness) {
    // The picture's columns and rows that land on the canvas.
    const int first_column = std::max(0, -left);
    const int end_column = std::min(texture.width, canvas.width - left);
    const int first_row = std::max(0, -top);
    const int end_row = std::min(texture.height, canvas.height - top);
    for (const PixelRun& run : runs_of_rows(texture.runs, first_row, end_row)) {
        const int begin = std::max(run.begin, first_column);
        const int end = std::min(run.begin + run.length, end_column);
        if (begin >= end) continue;
        const Pixel* in = texture.row(run.row) + begin;
        Pixel* out =
            &canvas.pixels[static_cast<std::size_t>(run.row + top) * canvas.width + left + begin];
        if (run.opaque) {
            copy_span(out, in, end - begin, brightness);
        } else {
            blend_span(out, in, end - begin, brightness);
        }
    }
}

}  // namespace

void draw_texture(Canvas& canvas, const Texture& texture, const Affine& m,
                  std::uint32_t brightness) {
    // A picture with no pixel that covers anything draws nothing, at any map.
    if (texture.runs.empty() || canvas.width == 0 || canvas.height == 0) return;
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

    // The canvas rows and columns the pixels that cover anything (with a
    // pixel around them, which filtering spreads them into) can reach.
    const RunBounds& cover = texture.cover;
    double min_x = 1e300, max_x = -1e300, min_y = 1e300, max_y = -1e300;
    const double corners[4][2] = {{cover.left - 1.0, cover.top - 1.0},
                                  {cover.right + 1.0, cover.top - 1.0},
                                  {cover.left - 1.0, cover.bottom + 1.0},
                                  {cover.right + 1.0, cover.bottom + 1.0}};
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
    // numbers: s = inverse(pixel centre) - 0.5 + 1. A sample blends the
    // texels floor(s) and floor(s) + 1 of each axis, so it takes something
    // from the cover (padded columns left + 1 to right) only for s in
    // [left, right + 1), and likewise for rows.
    const double u_low = cover.left, u_limit = cover.right + 1.0;
    const double v_low = cover.top, v_limit = cover.bottom + 1.0;
    const std::int32_t u_min = static_cast<std::int32_t>(u_low * kFixedOne);
    const std::int32_t v_min = static_cast<std::int32_t>(v_low * kFixedOne);
    const std::int32_t u_max = static_cast<std::int32_t>(u_limit * kFixedOne) - 1;
    const std::int32_t v_max = static_cast<std::int32_t>(v_limit * kFixedOne) - 1;
    // So far reduced that the picture is lost in a pixel or two: nothing to draw.
    if (std::fabs(ux) > kMaxTexelsPerPixel || std::fabs(vx) > kMaxTexelsPerPixel) return;
    const std::int32_t du = to_fixed(ux);
    const std::int32_t dv = to_fixed(vx);
    const double u_inverse = ux != 0.0 ? 1.0 / ux : 0.0;
    const double v_inverse = vx != 0.0 ? 1.0 / vx : 0.0;
    const SpanSource source{.texels = texture.padded.data(), .stride = texture.stride()};

    for (int y = row_begin; y < row_end; ++y) {
        const double cy = y + 0.5 - m.ty;
        const double u0 = ux * (0.5 - m.tx) + uy * cy + 0.5;
        const double v0 = vx * (0.5 - m.tx) + vy * cy + 0.5;
        double first = column_begin, last = column_end;
        narrow_span(u0 - u_low, ux, u_inverse, u_limit - u_low, first, last);
        narrow_span(v0 - v_low, vx, v_inverse, v_limit - v_low, first, last);
        if (!(first < last)) continue;
        int x_begin = std::max(column_begin, static_cast<int>(std::floor(first)));
        int x_end = std::min(column_end, static_cast<int>(std::ceil(last)));
        const std::int32_t u = to_fixed(u0 + ux * x_begin);
        const std::int32_t v = to_fixed(v0 + vx * x_begin);
        // Only the pixels whose sample takes something from the cover.
        int k_begin = 0, k_end = x_end - x_begin;
        keep_inside(u, du, u_min, u_max, k_begin, k_end);
        keep_inside(v, dv, v_min, v_max, k_begin, k_end);
        if (k_begin >= k_end) continue;
        Pixel* out = &canvas.pixels[static_cast<std::size_t>(y) * canvas.width + x_begin];
        const SpanWalk walk{.u = u + k_begin * du, .v = v + k_begin * dv, .du = du, .dv = dv};
        draw_bilinear_span(out + k_begin, k_end - k_begin, source, walk, brightness);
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
    // The layer's columns and rows that land on the canvas.
    const int first_column = std::max(0, -x);
    const int end_column = std::min(layer.width, canvas.width - x);
    const int first_row = std::max(0, -y);
    const int end_row = std::min(layer.height, canvas.height - y);
    if (first_column >= end_column) return;
    for (int row = first_row; row < end_row; ++row) {
        const Pixel* in = &layer.pixels[static_cast<std::size_t>(row) * layer.width];
        Pixel* out = &canvas.pixels[static_cast<std::size_t>(y + row) * canvas.width];
        blend_span(out + (x + first_column), in + first_column, end_column - first_column,
                   brightness);
    }
}

HOST_PIXEL_LOOP void apply_mask(Canvas& layer, const Canvas& mask) {
    Pixel* __restrict pixels = layer.pixels.data();
    const Pixel* __restrict shares = mask.pixels.data();
    for (std::size_t i = 0; i < layer.pixels.size(); ++i) {
        pixels[i] = scaled(pixels[i], alpha_of(shares[i]));
    }
}

HOST_PIXEL_LOOP void fill(Canvas& canvas, Pixel colour) {
    Pixel* const pixels = canvas.pixels.data();
    const std::size_t count = canvas.pixels.size();
    for (std::size_t i = 0; i < count; ++i) pixels[i] = colour;
}

}  // namespace host
