#include "host/drawing/affine_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

#include "host/bitmaps/pixel_runs.h"
#include "host/drawing/bilinear_span.h"

namespace host {
namespace {

constexpr double kFixedOne = 1 << kSpanFractionBits;
// Keeps every fixed-point sum of a row within 32 bits.
constexpr double kMaxTexelsPerPixel = 4096.0;
// Canvas coordinates beyond this are held to it: no canvas is that large.
constexpr double kFarthestPixel = 1 << 24;
// Rows of a filtered picture handed to the span drawing at a time.
constexpr std::size_t kRowBatch = 64;
// A whole-pixel placement farther off than this many sides of the largest
// bitmap is drawn filtered, as any other map.
constexpr double kFarthestPlacement = kMaxBitmapSide * 4.0;

// A coordinate in 16.16 fixed point, rounded, held where the arithmetic cannot overflow.
inline std::int32_t to_fixed(double value) {
    constexpr double kLimit = 1073741824.0;  // 2^30
    const double fixed = std::clamp(value * kFixedOne, -kLimit, kLimit);
    return static_cast<std::int32_t>(fixed < 0.0 ? fixed - 0.5 : fixed + 0.5);
}

// A canvas coordinate rounded down (or up), held within kFarthestPixel;
// exact, as std::floor and std::ceil, without a library call.
inline int floor_pixel(double value) {
    const double held = std::clamp(value, -kFarthestPixel, kFarthestPixel);
    const int truncated = static_cast<int>(held);
    return truncated > held ? truncated - 1 : truncated;
}
inline int ceil_pixel(double value) {
    const double held = std::clamp(value, -kFarthestPixel, kFarthestPixel);
    const int truncated = static_cast<int>(held);
    return truncated < held ? truncated + 1 : truncated;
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

// What a filtered drawing works out once for the whole picture.
struct FilteredDrawing {
    Rect reach;  // the canvas pixels it may change
    double ux, uy, vx, vy;
    double u_inverse, v_inverse;
};

// The map turned round, and the canvas pixels the pixels that cover
// anything (with a pixel around them, which filtering spreads them into)
// can reach; nothing when the map draws nothing.
std::optional<FilteredDrawing> filtered_drawing(const Texture& texture, const Affine& m) {
    const double det = m.xx * m.yy - m.xy * m.yx;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return std::nullopt;
    // Canvas to texture: (u, v) = inverse (x - tx, y - ty).
    FilteredDrawing d{};
    d.ux = m.yy / det, d.uy = -m.xy / det;
    d.vx = -m.yx / det, d.vy = m.xx / det;
    // So far reduced that the picture is lost in a pixel or two: nothing to draw.
    if (std::fabs(d.ux) > kMaxTexelsPerPixel || std::fabs(d.vx) > kMaxTexelsPerPixel) {
        return std::nullopt;
    }
    d.u_inverse = d.ux != 0.0 ? 1.0 / d.ux : 0.0;
    d.v_inverse = d.vx != 0.0 ? 1.0 / d.vx : 0.0;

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
    if (!(std::isfinite(min_x) && std::isfinite(max_x) && std::isfinite(min_y) &&
          std::isfinite(max_y))) {
        return std::nullopt;
    }
    d.reach = Rect{.left = floor_pixel(min_x),
                   .top = floor_pixel(min_y),
                   .right = ceil_pixel(max_x) + 1,
                   .bottom = ceil_pixel(max_y) + 1};
    return d;
}

// The pixels of one canvas row that a filtered drawing lays: `count` of
// them from column x on, and the walk of their sample positions.
struct RowPixels {
    int x;
    int count;
    SpanWalk walk;
};

// The rows of a filtered drawing: for each canvas row, the pixels whose
// sample takes something from the picture's cover, and the walk of their
// sample positions. Each row's walk starts where the whole drawing starts it
// (from the reach, whatever the clip), so a clipped row has the whole row's
// pixels.
class FilteredRows {
  public:
    FilteredRows(const Texture& texture, const Affine& m, const FilteredDrawing& d) : m_(m), d_(d) {
        // Sample positions in the padded texture, where texel centres are
        // whole numbers: s = inverse(pixel centre) - 0.5 + 1. A sample blends
        // the texels floor(s) and floor(s) + 1 of each axis, so it takes
        // something from the cover (padded columns left + 1 to right) only
        // for s in [left, right + 1), and likewise for rows.
        const RunBounds& cover = texture.cover;
        u_low_ = cover.left, u_limit_ = cover.right + 1.0;
        v_low_ = cover.top, v_limit_ = cover.bottom + 1.0;
        u_min_ = static_cast<std::int32_t>(u_low_ * kFixedOne);
        v_min_ = static_cast<std::int32_t>(v_low_ * kFixedOne);
        u_max_ = static_cast<std::int32_t>(u_limit_ * kFixedOne) - 1;
        v_max_ = static_cast<std::int32_t>(v_limit_ * kFixedOne) - 1;
        du_ = to_fixed(d.ux);
        dv_ = to_fixed(d.vx);
    }

    // Row y's pixels within columns [left, right); nothing when there are none.
    std::optional<RowPixels> row(int y, int left, int right) const {
        const double cy = y + 0.5 - m_.ty;
        const double u0 = d_.ux * (0.5 - m_.tx) + d_.uy * cy + 0.5;
        const double v0 = d_.vx * (0.5 - m_.tx) + d_.vy * cy + 0.5;
        double first = d_.reach.left, last = d_.reach.right;
        narrow_span(u0 - u_low_, d_.ux, d_.u_inverse, u_limit_ - u_low_, first, last);
        narrow_span(v0 - v_low_, d_.vx, d_.v_inverse, v_limit_ - v_low_, first, last);
        if (!(first < last)) return std::nullopt;
        const int x_begin = std::max(d_.reach.left, floor_pixel(first));
        const int x_end = std::min(d_.reach.right, ceil_pixel(last));
        const std::int32_t u = to_fixed(u0 + d_.ux * x_begin);
        const std::int32_t v = to_fixed(v0 + d_.vx * x_begin);
        int k_begin = 0, k_end = x_end - x_begin;
        keep_inside(u, du_, u_min_, u_max_, k_begin, k_end);
        keep_inside(v, dv_, v_min_, v_max_, k_begin, k_end);
        k_begin = std::max(k_begin, left - x_begin);
        k_end = std::min(k_end, right - x_begin);
        if (k_begin >= k_end) return std::nullopt;
        return RowPixels{
            .x = x_begin + k_begin,
            .count = k_end - k_begin,
            .walk = SpanWalk{
                .u = static_cast<std::int32_t>(u + static_cast<std::int64_t>(k_begin) * du_),
                .v = static_cast<std::int32_t>(v + static_cast<std::int64_t>(k_begin) * dv_),
                .du = du_,
                .dv = dv_}};
    }

  private:
    const Affine& m_;
    const FilteredDrawing& d_;
    double u_low_, u_limit_, v_low_, v_limit_;
    std::int32_t u_min_, v_min_, u_max_, v_max_, du_, dv_;
};

void draw_filtered(const Surface& target, const Texture& texture, const Affine& m,
                   const FilteredDrawing& d, std::uint32_t brightness, const Rect& clip) {
    const Rect box = intersection(intersection(clip, target.area), d.reach);
    if (box.empty()) return;
    const FilteredRows walker(texture, m, d);
    const SpanSource source{.texels = texture.padded.data(), .stride = texture.stride()};
    // Rows are drawn a batch at a time.
    SpanRow rows[kRowBatch];
    std::size_t batched = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        const std::optional<RowPixels> pixels = walker.row(y, box.left, box.right);
        if (!pixels) continue;
        rows[batched] =
            SpanRow{.out = target.at(pixels->x, y), .count = pixels->count, .walk = pixels->walk};
        if (++batched == kRowBatch) {
            draw_bilinear_rows(std::span<const SpanRow>(rows, batched), source, brightness);
            batched = 0;
        }
    }
    draw_bilinear_rows(std::span<const SpanRow>(rows, batched), source, brightness);
}

// Columns [left, right) of a canvas row.
struct Columns {
    int left;
    int right;
};

// The columns of the mask's row that cover anything, on the canvas; nothing
// where the row is transparent.
std::optional<Columns> mask_row_extent(const FlatPicture& mask, int y) {
    const auto runs = runs_of_rows(mask.texture->runs, y - mask.top, y - mask.top + 1);
    if (runs.empty()) return std::nullopt;
    return Columns{.left = mask.left + runs.front().begin,
                   .right = mask.left + runs.back().begin + runs.back().length};
}

// A row of samples, made in a buffer of this many pixels at a time, then
// laid through the mask.
constexpr int kMaskedChunk = 512;

void draw_filtered_through(const Surface& target, const Texture& texture, const Affine& m,
                           const FilteredDrawing& d, const FlatPicture& mask,
                           std::uint32_t brightness, const Rect& clip) {
    const Rect box =
        intersection(intersection(intersection(clip, target.area), d.reach), cover_of(mask));
    if (box.empty()) return;
    const FilteredRows walker(texture, m, d);
    const SpanSource source{.texels = texture.padded.data(), .stride = texture.stride()};
    alignas(32) Pixel samples[kMaskedChunk];
    for (int y = box.top; y < box.bottom; ++y) {
        // Where the mask's row is transparent the picture shows nothing.
        const std::optional<Columns> extent = mask_row_extent(mask, y);
        if (!extent) continue;
        const int left = std::max(extent->left, box.left);
        const int right = std::min(extent->right, box.right);
        if (left >= right) continue;
        const std::optional<RowPixels> row = walker.row(y, left, right);
        if (!row) continue;
        const int x = row->x;
        const Pixel* shares = mask.texture->row(y - mask.top) + (x - mask.left);
        for (int done = 0; done < row->count; done += kMaskedChunk) {
            const int n = std::min(kMaskedChunk, row->count - done);
            std::fill(samples, samples + n, kTransparent);
            const SpanWalk walk{.u = static_cast<std::int32_t>(
                                    row->walk.u + static_cast<std::int64_t>(done) * row->walk.du),
                                .v = static_cast<std::int32_t>(
                                    row->walk.v + static_cast<std::int64_t>(done) * row->walk.dv),
                                .du = row->walk.du,
                                .dv = row->walk.dv};
            draw_bilinear_span(samples, n, source, walk, kFullBrightness);
            masked_blend_span(target.at(x + done, y), samples, shares + done, n, brightness);
        }
    }
}

}  // namespace

FlatPicture placed_flat(const Texture& texture, const Affine& m) {
    return FlatPicture{
        .texture = &texture, .left = static_cast<int>(m.tx), .top = static_cast<int>(m.ty)};
}

bool whole_pixel_placement(const Affine& m) {
    return m.xx == 1.0 && m.yy == 1.0 && m.xy == 0.0 && m.yx == 0.0 && m.tx == std::floor(m.tx) &&
           m.ty == std::floor(m.ty) && std::fabs(m.tx) < kFarthestPlacement &&
           std::fabs(m.ty) < kFarthestPlacement;
}

bool axis_aligned(const Affine& m) {
    return m.xy == 0.0 && m.yx == 0.0;
}

void draw_texture(const Surface& target, const Texture& texture, const Affine& m,
                  std::uint32_t brightness, const Rect& clip) {
    // A picture with no pixel that covers anything draws nothing, at any map.
    if (texture.runs.empty()) return;
    if (whole_pixel_placement(m)) {
        draw_flat(target, placed_flat(texture, m), brightness, clip);
        return;
    }
    if (const auto drawing = filtered_drawing(texture, m)) {
        draw_filtered(target, texture, m, *drawing, brightness, clip);
    }
}

void draw_texture(Canvas& canvas, const Texture& texture, const Affine& to_canvas,
                  std::uint32_t brightness) {
    const Surface surface = surface_of(canvas);
    draw_texture(surface, texture, to_canvas, brightness, surface.area);
}

void draw_texture_through(const Surface& target, const Texture& texture, const Affine& m,
                          const FlatPicture& mask, std::uint32_t brightness, const Rect& clip) {
    if (texture.runs.empty() || mask.texture->runs.empty()) return;
    if (whole_pixel_placement(m)) {
        draw_flat_through(target, placed_flat(texture, m), mask, brightness, clip);
        return;
    }
    if (const auto drawing = filtered_drawing(texture, m)) {
        draw_filtered_through(target, texture, m, *drawing, mask, brightness, clip);
    }
}

Rect texture_reach(const Texture& texture, const Affine& m) {
    if (texture.runs.empty()) return {};
    if (whole_pixel_placement(m)) return cover_of(placed_flat(texture, m));
    const auto drawing = filtered_drawing(texture, m);
    return drawing ? drawing->reach : Rect{};
}

}  // namespace host
