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
// Canvas coordinates beyond this are held to it: no canvas is that large.
constexpr double kFarthestPixel = 1 << 24;
// Spans of background this short are filled in place, pixel by pixel.
constexpr int kShortSpan = 16;
// Rows of a filtered picture handed to the span drawing at a time.
constexpr std::size_t kRowBatch = 64;
// A resampled picture larger than this is not kept: the picture is filtered
// as it is drawn instead.
constexpr std::int64_t kMaxResampledPixels = std::int64_t{1} << 24;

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

// n pixels of any coverage laid over one colour: the canvas is not read.
HOST_PIXEL_LOOP void blend_on_span(Pixel* __restrict out, const Pixel* __restrict in, int n,
                                   Pixel under, std::uint32_t brightness) {
    if (brightness >= kFullBrightness) {
        for (int i = 0; i < n; ++i) out[i] = over(under, in[i]);
        return;
    }
    for (int i = 0; i < n; ++i) out[i] = over(under, dimmed(in[i], brightness));
}

// n pixels each scaled by its mask's share, then composited over the canvas.
HOST_PIXEL_LOOP void masked_blend_span(Pixel* __restrict out, const Pixel* __restrict in,
                                       const Pixel* __restrict mask, int n,
                                       std::uint32_t brightness) {
    if (brightness >= kFullBrightness) {
        for (int i = 0; i < n; ++i) out[i] = over(out[i], scaled(in[i], alpha_of(mask[i])));
        return;
    }
    for (int i = 0; i < n; ++i) {
        out[i] = over(out[i], dimmed(scaled(in[i], alpha_of(mask[i])), brightness));
    }
}

HOST_PIXEL_LOOP void fill_span(Pixel* __restrict out, int n, Pixel colour) {
    for (int i = 0; i < n; ++i) out[i] = colour;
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

// Where the picture's runs land when placed pixel on pixel at (left, top).
Rect placed_cover(const Texture& texture, int left, int top) {
    const RunBounds& cover = texture.cover;
    return Rect{.left = left + cover.left,
                .top = top + cover.top,
                .right = left + cover.right,
                .bottom = top + cover.bottom};
}

// n pixels of one run laid on the canvas.
[[gnu::always_inline]] inline void lay_run(Pixel* out, const Pixel* in, int n, bool opaque,
                                           const Pixel* under, std::uint32_t brightness) {
    if (n <= 0) return;
    if (opaque && brightness >= kFullBrightness) {
        std::memcpy(out, in, static_cast<std::size_t>(n) * sizeof(Pixel));
    } else if (opaque) {
        copy_span(out, in, n, brightness);
    } else if (under != nullptr) {
        blend_on_span(out, in, n, *under, brightness);
    } else {
        blend_span(out, in, n, brightness);
    }
}

// n pixels set to one colour: a few in place, more with the vector loop.
inline void fill_pixels(Pixel* out, int n, Pixel colour) {
    if (n <= 0) return;
    if (n <= kShortSpan) {
        for (int i = 0; i < n; ++i) out[i] = colour;
    } else {
        fill_span(out, n, colour);
    }
}

// One run, or the columns [begin, end) of it, laid at row y, less the hole
// `hidden` names in that row.
[[gnu::always_inline]] inline void lay_run_at(const Surface& target, const Texture& texture,
                                              const PixelRun& run, int left, int y, int begin,
                                              int end, const Pixel* under, const RowHoles* hidden,
                                              std::uint32_t brightness) {
    const Pixel* in = texture.row(run.row) + begin;
    Pixel* out = target.at(left + begin, y);
    const std::size_t hole_row = static_cast<std::size_t>(y - (hidden ? hidden->top : 0));
    if (hidden == nullptr || y < hidden->top || hole_row >= hidden->holes.size()) {
        lay_run(out, in, end - begin, run.opaque, under, brightness);
        return;
    }
    // The run, less the row's hole: a piece before it and one after it.
    const auto [hole_begin, hole_end] = hidden->holes[hole_row];
    const int cut_begin = std::clamp(hole_begin - left, begin, end);
    const int cut_end = std::clamp(hole_end - left, cut_begin, end);
    lay_run(out, in, cut_begin - begin, run.opaque, under, brightness);
    lay_run(out + (cut_end - begin), in + (cut_end - begin), end - cut_end, run.opaque, under,
            brightness);
}

// Run by run: opaque runs copied whole, partly covering ones blended,
// transparent pixels skipped. With `under`, the canvas beneath the picture's
// box is that colour, not yet laid: each row of the box is written once,
// left to right, its transparent pixels set to the colour and its partly
// covering runs laid over it without reading the canvas. With `hidden`, the
// columns of each row it names are left out of the runs.
void draw_pixel_on_pixel(const Surface& target, const Texture& texture, int left, int top,
                         std::uint32_t brightness, const Rect& clip, const Pixel* under = nullptr,
                         const RowHoles* hidden = nullptr) {
    // Laid on a colour, every pixel of the picture's rectangle is written.
    const Rect laid = under != nullptr ? Rect{.left = left,
                                              .top = top,
                                              .right = left + texture.width,
                                              .bottom = top + texture.height}
                                       : placed_cover(texture, left, top);
    const Rect box = intersection(intersection(clip, target.area), laid);
    if (box.empty()) return;
    const std::span<const PixelRun> runs =
        runs_of_rows(texture.runs, box.top - top, box.bottom - top);
    if (under == nullptr) {
        for (const PixelRun& run : runs) {
            const int begin = std::max(run.begin, box.left - left);
            const int end = std::min(run.begin + run.length, box.right - left);
            if (begin < end) {
                lay_run_at(target, texture, run, left, top + run.row, begin, end, nullptr, hidden,
                           brightness);
            }
        }
        return;
    }
    std::size_t r = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        int x = box.left;  // filled or laid up to here
        for (; r < runs.size() && top + runs[r].row == y; ++r) {
            const PixelRun& run = runs[r];
            const int begin = std::max(run.begin, box.left - left);
            const int end = std::min(run.begin + run.length, box.right - left);
            if (begin >= end) continue;
            fill_pixels(target.at(x, y), left + begin - x, *under);
            lay_run_at(target, texture, run, left, y, begin, end, under, hidden, brightness);
            x = left + end;
        }
        fill_pixels(target.at(x, y), box.right - x, *under);
    }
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

    // Row y's pixels within columns [left, right): false when there are none.
    bool row(int y, int left, int right, SpanRow& span, int& x) const {
        const double cy = y + 0.5 - m_.ty;
        const double u0 = d_.ux * (0.5 - m_.tx) + d_.uy * cy + 0.5;
        const double v0 = d_.vx * (0.5 - m_.tx) + d_.vy * cy + 0.5;
        double first = d_.reach.left, last = d_.reach.right;
        narrow_span(u0 - u_low_, d_.ux, d_.u_inverse, u_limit_ - u_low_, first, last);
        narrow_span(v0 - v_low_, d_.vx, d_.v_inverse, v_limit_ - v_low_, first, last);
        if (!(first < last)) return false;
        const int x_begin = std::max(d_.reach.left, floor_pixel(first));
        const int x_end = std::min(d_.reach.right, ceil_pixel(last));
        const std::int32_t u = to_fixed(u0 + d_.ux * x_begin);
        const std::int32_t v = to_fixed(v0 + d_.vx * x_begin);
        int k_begin = 0, k_end = x_end - x_begin;
        keep_inside(u, du_, u_min_, u_max_, k_begin, k_end);
        keep_inside(v, dv_, v_min_, v_max_, k_begin, k_end);
        k_begin = std::max(k_begin, left - x_begin);
        k_end = std::min(k_end, right - x_begin);
        if (k_begin >= k_end) return false;
        x = x_begin + k_begin;
        span.count = k_end - k_begin;
        span.walk =
            SpanWalk{.u = static_cast<std::int32_t>(u + static_cast<std::int64_t>(k_begin) * du_),
                     .v = static_cast<std::int32_t>(v + static_cast<std::int64_t>(k_begin) * dv_),
                     .du = du_,
                     .dv = dv_};
        return true;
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
        SpanRow& row = rows[batched];
        int x = 0;
        if (!walker.row(y, box.left, box.right, row, x)) continue;
        row.out = target.at(x, y);
        if (++batched == kRowBatch) {
            draw_bilinear_rows(std::span<const SpanRow>(rows, batched), source, brightness);
            batched = 0;
        }
    }
    draw_bilinear_rows(std::span<const SpanRow>(rows, batched), source, brightness);
}

// The columns of the mask's row that cover anything, on the canvas.
bool mask_row_extent(const FlatPicture& mask, int y, int& left, int& right) {
    const auto runs = runs_of_rows(mask.texture->runs, y - mask.top, y - mask.top + 1);
    if (runs.empty()) return false;
    left = mask.left + runs.front().begin;
    right = mask.left + runs.back().begin + runs.back().length;
    return true;
}

// A row of samples, made in a buffer of this many pixels at a time, then
// laid through the mask.
constexpr int kMaskedChunk = 512;

void draw_filtered_through(const Surface& target, const Texture& texture, const Affine& m,
                           const FilteredDrawing& d, const FlatPicture& mask,
                           std::uint32_t brightness, const Rect& clip) {
    const Rect box = intersection(intersection(intersection(clip, target.area), d.reach),
                                  placed_cover(*mask.texture, mask.left, mask.top));
    if (box.empty()) return;
    const FilteredRows walker(texture, m, d);
    const SpanSource source{.texels = texture.padded.data(), .stride = texture.stride()};
    alignas(32) Pixel samples[kMaskedChunk];
    for (int y = box.top; y < box.bottom; ++y) {
        // Where the mask's row is transparent the picture shows nothing.
        int left = 0, right = 0;
        if (!mask_row_extent(mask, y, left, right)) continue;
        left = std::max(left, box.left);
        right = std::min(right, box.right);
        SpanRow row{};
        int x = 0;
        if (left >= right || !walker.row(y, left, right, row, x)) continue;
        const Pixel* shares = mask.texture->row(y - mask.top) + (x - mask.left);
        for (int done = 0; done < row.count; done += kMaskedChunk) {
            const int n = std::min(kMaskedChunk, row.count - done);
            std::fill(samples, samples + n, kTransparent);
            const SpanWalk walk{.u = static_cast<std::int32_t>(
                                    row.walk.u + static_cast<std::int64_t>(done) * row.walk.du),
                                .v = static_cast<std::int32_t>(
                                    row.walk.v + static_cast<std::int64_t>(done) * row.walk.dv),
                                .du = row.walk.du,
                                .dv = row.walk.dv};
            draw_bilinear_span(samples, n, source, walk, kFullBrightness);
            masked_blend_span(target.at(x + done, y), samples, shares + done, n, brightness);
        }
    }
}

// A flat picture laid through a flat mask.
void draw_flat_through(const Surface& target, const FlatPicture& picture, const FlatPicture& mask,
                       std::uint32_t brightness, const Rect& clip) {
    const Rect box =
        intersection(intersection(intersection(clip, target.area),
                                  placed_cover(*picture.texture, picture.left, picture.top)),
                     placed_cover(*mask.texture, mask.left, mask.top));
    for (int y = box.top; y < box.bottom; ++y) {
        masked_blend_span(target.at(box.left, y),
                          picture.texture->row(y - picture.top) + (box.left - picture.left),
                          mask.texture->row(y - mask.top) + (box.left - mask.left), box.width(),
                          brightness);
    }
}

Rect whole_canvas(const Canvas& canvas) {
    return Rect{.left = 0, .top = 0, .right = canvas.width, .bottom = canvas.height};
}

}  // namespace

bool whole_pixel_placement(const Affine& m) {
    return m.xx == 1.0 && m.yy == 1.0 && m.xy == 0.0 && m.yx == 0.0 && m.tx == std::floor(m.tx) &&
           m.ty == std::floor(m.ty) && std::fabs(m.tx) < kMaxBitmapSide * 4.0 &&
           std::fabs(m.ty) < kMaxBitmapSide * 4.0;
}

bool axis_aligned(const Affine& m) {
    return m.xy == 0.0 && m.yx == 0.0;
}

void draw_texture(const Surface& target, const Texture& texture, const Affine& m,
                  std::uint32_t brightness, const Rect& clip) {
    // A picture with no pixel that covers anything draws nothing, at any map.
    if (texture.runs.empty()) return;
    if (whole_pixel_placement(m)) {
        draw_pixel_on_pixel(target, texture, static_cast<int>(m.tx), static_cast<int>(m.ty),
                            brightness, clip);
        return;
    }
    if (const auto drawing = filtered_drawing(texture, m)) {
        draw_filtered(target, texture, m, *drawing, brightness, clip);
    }
}

void draw_texture(Canvas& canvas, const Texture& texture, const Affine& to_canvas,
                  std::uint32_t brightness) {
    draw_texture(surface_of(canvas), texture, to_canvas, brightness, whole_canvas(canvas));
}

Rect texture_reach(const Texture& texture, const Affine& m) {
    if (texture.runs.empty()) return {};
    if (whole_pixel_placement(m)) {
        return placed_cover(texture, static_cast<int>(m.tx), static_cast<int>(m.ty));
    }
    const auto drawing = filtered_drawing(texture, m);
    return drawing ? drawing->reach : Rect{};
}

const Texture& TextureLevels::level_for(const Affine& to_canvas, Affine* level_map) {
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
    *level_map = m;
    return levels_[level];
}

const TextureLevels::Resampled& TextureLevels::resampled_for(const Affine& to_canvas) {
    if (resampled_.made && resampled_.map == to_canvas) return resampled_;
    Affine m;
    const Texture& level = level_for(to_canvas, &m);
    const Rect reach = texture_reach(level, m);
    resampled_ = Resampled{};
    if (reach.empty() || reach.area() > kMaxResampledPixels) return resampled_;
    Texture copy = transparent_texture(reach.width(), reach.height());
    // The copy's pixel (0, 0) stands for canvas pixel (reach.left, reach.top):
    // the samples are those a drawing onto the canvas makes.
    const Surface into{
        .pixels = copy.padded.data() + copy.stride() + 1, .stride = copy.stride(), .area = reach};
    draw_texture(into, level, m, kFullBrightness, reach);
    find_texture_runs(copy);
    resampled_ = Resampled{.made = true,
                           .map = to_canvas,
                           .texture = std::move(copy),
                           .left = reach.left,
                           .top = reach.top};
    return resampled_;
}

void TextureLevels::draw(const Surface& target, const Affine& to_canvas, std::uint32_t brightness,
                         const Rect& clip) {
    if (empty()) return;
    if (const auto picture = flat(to_canvas)) {
        draw_pixel_on_pixel(target, *picture->texture, picture->left, picture->top, brightness,
                            clip);
        return;
    }
    Affine m;
    const Texture& level = level_for(to_canvas, &m);
    draw_texture(target, level, m, brightness, clip);
}

void TextureLevels::draw_on(const Surface& target, const Affine& to_canvas, const Pixel* under,
                            const RowHoles* hidden, std::uint32_t brightness, const Rect& clip) {
    if (empty()) return;
    if (const auto picture = flat(to_canvas)) {
        draw_pixel_on_pixel(target, *picture->texture, picture->left, picture->top, brightness,
                            clip, under, hidden);
        return;
    }
    draw(target, to_canvas, brightness, clip);
}

void TextureLevels::draw_through(const Surface& target, const Affine& to_canvas,
                                 const FlatPicture& mask, std::uint32_t brightness,
                                 const Rect& clip) {
    if (empty() || mask.texture->runs.empty()) return;
    if (const auto picture = flat(to_canvas)) {
        draw_flat_through(target, *picture, mask, brightness, clip);
        return;
    }
    Affine m;
    const Texture& level = level_for(to_canvas, &m);
    if (level.runs.empty()) return;
    if (const auto drawing = filtered_drawing(level, m)) {
        draw_filtered_through(target, level, m, *drawing, mask, brightness, clip);
    }
}

void TextureLevels::draw(Canvas& canvas, const Affine& to_canvas, std::uint32_t brightness) {
    draw(surface_of(canvas), to_canvas, brightness, whole_canvas(canvas));
}

Rect TextureLevels::reach(const Affine& to_canvas) {
    if (empty()) return {};
    if (const auto picture = flat(to_canvas)) {
        return placed_cover(*picture->texture, picture->left, picture->top);
    }
    Affine m;
    const Texture& level = level_for(to_canvas, &m);
    return texture_reach(level, m);
}

std::optional<FlatPicture> TextureLevels::flat(const Affine& to_canvas) {
    if (empty()) return std::nullopt;
    if (whole_pixel_placement(to_canvas)) {
        return FlatPicture{.texture = &full(),
                           .left = static_cast<int>(to_canvas.tx),
                           .top = static_cast<int>(to_canvas.ty)};
    }
    if (!axis_aligned(to_canvas)) return std::nullopt;
    const Resampled& resampled = resampled_for(to_canvas);
    if (!resampled.made) return std::nullopt;
    return FlatPicture{.texture = &resampled.texture, .left = resampled.left, .top = resampled.top};
}

std::size_t TextureLevels::bytes() const {
    const auto of = [](const Texture& t) {
        return t.padded.capacity() * sizeof(Pixel) + t.runs.capacity() * sizeof(PixelRun);
    };
    std::size_t total = resampled_.made ? of(resampled_.texture) : 0;
    for (const Texture& level : levels_) total += of(level);
    return total;
}

void copy_pixels(const Surface& target, const Canvas& layer, int left, int top, const Rect& clip) {
    const Rect box = intersection(
        intersection(clip, target.area),
        Rect{.left = left, .top = top, .right = left + layer.width, .bottom = top + layer.height});
    for (int y = box.top; y < box.bottom; ++y) {
        const Pixel* in =
            &layer.pixels[static_cast<std::size_t>(y - top) * layer.width + (box.left - left)];
        std::memcpy(target.at(box.left, y), in,
                    static_cast<std::size_t>(box.width()) * sizeof(Pixel));
    }
}

HOST_PIXEL_LOOP void fill(Canvas& canvas, Pixel colour) {
    Pixel* const pixels = canvas.pixels.data();
    const std::size_t count = canvas.pixels.size();
    for (std::size_t i = 0; i < count; ++i) pixels[i] = colour;
}

void fill(const Surface& target, Pixel colour, const Rect& clip) {
    const Rect box = intersection(clip, target.area);
    for (int y = box.top; y < box.bottom; ++y) {
        fill_span(target.at(box.left, y), box.width(), colour);
    }
}

void spans_around(const Rect& box, std::span<const Cover> covers, std::vector<RowSpan>& out) {
    out.clear();
    std::vector<std::pair<int, int>> covered;  // [begin, end) of the runs covered on one row
    for (int y = box.top; y < box.bottom; ++y) {
        covered.clear();
        for (const Cover& cover : covers) {
            const FlatPicture& picture = cover.picture;
            const int row = y - picture.top;
            if (cover.on_background) {
                // Laid with every pixel of its rectangle written.
                if (row >= 0 && row < picture.texture->height) {
                    covered.emplace_back(picture.left, picture.left + picture.texture->width);
                }
                continue;
            }
            for (const PixelRun& run : runs_of_rows(picture.texture->runs, row, row + 1)) {
                if (run.opaque) {
                    covered.emplace_back(picture.left + run.begin,
                                         picture.left + run.begin + run.length);
                }
            }
        }
        std::sort(covered.begin(), covered.end());
        int x = box.left;
        for (const auto& [begin, end] : covered) {
            if (begin > x) {
                out.push_back(RowSpan{.y = y, .left = x, .right = std::min(begin, box.right)});
            }
            x = std::max(x, end);
            if (x >= box.right) break;
        }
        if (x < box.right) out.push_back(RowSpan{.y = y, .left = x, .right = box.right});
    }
}

void fill_spans(const Surface& target, Pixel colour, std::span<const RowSpan> spans) {
    for (const RowSpan& span : spans) {
        if (span.y < target.area.top || span.y >= target.area.bottom) continue;
        const int left = std::max(span.left, target.area.left);
        const int right = std::min(span.right, target.area.right);
        if (left >= right) continue;
        Pixel* out = target.at(left, span.y);
        if (right - left <= kShortSpan) {
            // A few pixels beside a face: no call.
            for (int x = 0; x < right - left; ++x) out[x] = colour;
        } else {
            fill_span(out, right - left, colour);
        }
    }
}

}  // namespace host
