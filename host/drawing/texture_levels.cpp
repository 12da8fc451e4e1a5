/*
 * Picks how a picture reaches the canvas and keeps the copies this needs. A drawing first asks
 * flat() whether the map lays the picture pixel on pixel, resampling it if the map only scales and
 * shifts; if so, the flat routines draw it. Otherwise level_for() chooses a reduction and the
 * filtered routines sample that. Both steps may add to or replace the stored textures, so even
 * asking for the reach can change the object.
 */
#include "host/drawing/texture_levels.h"

#include <cmath>
#include <numbers>

namespace host {
namespace {

// A resampled picture larger than this is not kept: the picture is filtered
// as it is drawn instead.
constexpr std::int64_t kMaxResampledPixels = std::int64_t{1} << 24;

}  // namespace

// Needs at least one level, so callers test empty() first. The returned pointer leads into
// levels_, and a later call that adds a reduction may move the textures and leave it dangling.
TextureLevels::Level TextureLevels::level_for(const Affine& to_canvas) {
    // How many canvas pixels one texel spans, on average over both axes.
    const double span =
        std::sqrt(std::fabs(to_canvas.xx * to_canvas.yy - to_canvas.xy * to_canvas.yx));
    // With a span of 0.3, 0.3 x 1.414 and 0.6 x 1.414 are at most 1 but 1.2 x 1.414 is not, so
    // level 2 is read with factor 4. A span of 0 passes every size test, and the loop then stops
    // at a side of one texel.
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
    // The offsets tx and ty are canvas pixels already and stay unscaled.
    m.xx *= factor, m.xy *= factor, m.yx *= factor, m.yy *= factor;
    return Level{.texture = &levels_[level], .to_canvas = m};
}

const TextureLevels::Resampled& TextureLevels::resampled_for(const Affine& to_canvas) {
    // The maps are compared exactly, so the slightest change of scale or offset makes a new copy.
    if (resampled_.made && resampled_.map == to_canvas) return resampled_;
    const Level level = level_for(to_canvas);
    const Rect reach = texture_reach(*level.texture, level.to_canvas);
    // The old copy goes even if no new one is kept, so `made` never vouches for another map's
    // pixels.
    resampled_ = Resampled{};
    if (reach.empty() || reach.area() > kMaxResampledPixels) return resampled_;
    Texture copy = transparent_texture(reach.width(), reach.height());
    // The copy's pixel (0, 0) stands for canvas pixel (reach.left, reach.top):
    // the samples are those a drawing onto the canvas makes.
    const Surface into{
        .pixels = copy.padded.data() + copy.stride() + 1, .stride = copy.stride(), .area = reach};
    // Drawn at full brightness, since the caller's brightness is applied each time the copy is
    // laid down.
    draw_texture(into, *level.texture, level.to_canvas, kFullBrightness, reach);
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
        draw_flat(target, *picture, brightness, clip);
        return;
    }
    const Level level = level_for(to_canvas);
    draw_texture(target, *level.texture, level.to_canvas, brightness, clip);
}

void TextureLevels::draw_on(const Surface& target, const Affine& to_canvas, const Pixel* under,
                            const RowHoles* hidden, std::uint32_t brightness, const Rect& clip) {
    if (empty()) return;
    if (const auto picture = flat(to_canvas)) {
        draw_flat(target, *picture, brightness, clip, under, hidden);
        return;
    }
    // Here `under` and `hidden` are dropped, so the background must already be on the canvas.
    draw(target, to_canvas, brightness, clip);
}

void TextureLevels::draw_through(const Surface& target, const Affine& to_canvas,
                                 const FlatPicture& mask, std::uint32_t brightness,
                                 const Rect& clip) {
    // A mask without runs lets nothing show, so no copy is made for it.
    if (empty() || mask.texture->runs.empty()) return;
    if (const auto picture = flat(to_canvas)) {
        draw_flat_through(target, *picture, mask, brightness, clip);
        return;
    }
    const Level level = level_for(to_canvas);
    draw_texture_through(target, *level.texture, level.to_canvas, mask, brightness, clip);
}

void TextureLevels::draw(Canvas& canvas, const Affine& to_canvas, std::uint32_t brightness) {
    const Surface surface = surface_of(canvas);
    draw(surface, to_canvas, brightness, surface.area);
}

Rect TextureLevels::reach(const Affine& to_canvas) {
    if (empty()) return {};
    if (const auto picture = flat(to_canvas)) return cover_of(*picture);
    const Level level = level_for(to_canvas);
    return texture_reach(*level.texture, level.to_canvas);
}

std::optional<FlatPicture> TextureLevels::flat(const Affine& to_canvas) {
    if (empty()) return std::nullopt;
    // Tested before the scaling case, so a picture at its own size needs no second copy.
    if (whole_pixel_placement(to_canvas)) return placed_flat(full(), to_canvas);
    if (!axis_aligned(to_canvas)) return std::nullopt;
    const Resampled& resampled = resampled_for(to_canvas);
    if (!resampled.made) return std::nullopt;
    return FlatPicture{.texture = &resampled.texture, .left = resampled.left, .top = resampled.top};
}

// Counts capacity, not size, so spare room in the vectors is included.
std::size_t TextureLevels::bytes() const {
    const auto of = [](const Texture& t) {
        return t.padded.capacity() * sizeof(Pixel) + t.runs.capacity() * sizeof(PixelRun);
    };
    std::size_t total = resampled_.made ? of(resampled_.texture) : 0;
    for (const Texture& level : levels_) total += of(level);
    return total;
}

}  // namespace host
