/*
 * Turns placed pictures into cairo patterns once and then composites them over a plain background
 * as often as asked. Adding pictures copies each texture into a cairo surface, shared by the
 * patterns that use it, and appends layers in drawing order. Drawing only replays those layers
 * onto one image surface, so pixel conversion and map inversion stay out of a timed frame. Reading
 * the result back converts the surface to host pixels and relies on the flush that ends a draw.
 */
#include "bench/drawing/cairo_replica.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bench {
namespace {

constexpr double kChannelMax = 255.0;

// Host pixels hold red in the low byte; cairo's hold blue there. Both are
// premultiplied.
std::uint32_t to_cairo(host::Pixel p) {
    return (host::alpha_of(p) << 24) | (host::red_of(p) << 16) | (host::green_of(p) << 8) |
           host::blue_of(p);
}

// Undoes to_cairo: the opaque red 0xFFFF0000 gives red 255, green 0, blue 0, alpha 255. The alpha
// shift needs no mask because nothing lies above the top byte.
host::Pixel from_cairo(std::uint32_t p) {
    return host::make_pixel((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, p >> 24);
}

cairo_matrix_t matrix_of(const host::Affine& m) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, m.xx, m.yx, m.xy, m.yy, m.tx, m.ty);
    return matrix;
}

}  // namespace

CairoReplica::CairoReplica(int width, int height, host::Pixel background, cairo_filter_t filter)
    : background_(background),
      filter_(filter),
      target_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(target_)) {}

// Patterns and the context hold cairo references of their own, so each destroy here only gives up
// the reference this object took.
CairoReplica::~CairoReplica() {
    for (const Layer& layer : layers_) {
        cairo_pattern_destroy(layer.picture);
        if (layer.window != nullptr) cairo_pattern_destroy(layer.window);
    }
    for (const auto& [texture, surface] : surfaces_) cairo_surface_destroy(surface);
    cairo_destroy(cr_);
    cairo_surface_destroy(target_);
}

// The cache is keyed by address and never refreshed, so a texture must keep its address and pixels
// for as long as pictures using it are being added.
cairo_surface_t* CairoReplica::surface_of(const host::Texture& texture) {
    if (auto found = surfaces_.find(&texture); found != surfaces_.end()) return found->second;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, texture.width, texture.height);
    // Cairo requires a flush before its pixels are written directly and a dirty mark afterwards,
    // or it may go on using stale contents.
    cairo_surface_flush(surface);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    // Cairo gives the stride in bytes and may pad rows, so it is divided by four to step in 32-bit
    // pixels.
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    for (int y = 0; y < texture.height; ++y) {
        for (int x = 0; x < texture.width; ++x)
            data[y * stride + x] = to_cairo(texture.texel(x, y));
    }
    cairo_surface_mark_dirty(surface);
    surfaces_[&texture] = surface;
    return surface;
}

// A pattern of the picture whose pixels land where the map puts them.
cairo_pattern_t* CairoReplica::pattern_for(const host::Texture& texture,
                                           const host::Affine& to_canvas) {
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface_of(texture));
    cairo_matrix_t canvas_to_picture = matrix_of(to_canvas);
    // A cairo pattern matrix leads from the canvas to the picture, the reverse of the host's map:
    // with a shift of 10, canvas x 10 must read picture x 0.
    cairo_matrix_invert(&canvas_to_picture);
    cairo_pattern_set_matrix(pattern, &canvas_to_picture);
    cairo_pattern_set_filter(pattern, filter_);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
    return pattern;
}

void CairoReplica::add(const std::vector<PlacedPicture>& pictures) {
    for (const PlacedPicture& placed : pictures) {
        Layer layer{.picture = pattern_for(*placed.picture, placed.to_canvas),
                    .window = nullptr,
                    .window_box = {0.0, 0.0, 0.0, 0.0}};
        if (placed.window != nullptr) {
            layer.window = pattern_for(*placed.window, placed.window_to_canvas);
            const host::Affine& m = placed.window_to_canvas;
            // The box grows outward to whole pixels so that partly covered edges stay inside: tx
            // 10.3, xx 0.5 and width 101 span 10.3 to 60.8, giving x 10 and width 51. It reads
            // only scale and shift, so the window's map must not turn or mirror.
            layer.window_box[0] = std::floor(m.tx);
            layer.window_box[1] = std::floor(m.ty);
            layer.window_box[2] =
                std::ceil(m.tx + m.xx * placed.window->width) - layer.window_box[0];
            layer.window_box[3] =
                std::ceil(m.ty + m.yy * placed.window->height) - layer.window_box[1];
        }
        layers_.push_back(layer);
    }
}

void CairoReplica::draw() {
    // SOURCE replaces what the previous draw left; the layers then need OVER to blend with what
    // lies beneath them.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr_, host::red_of(background_) / kChannelMax,
                         host::green_of(background_) / kChannelMax,
                         host::blue_of(background_) / kChannelMax);
    cairo_paint(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    for (const Layer& layer : layers_) {
        if (layer.window == nullptr) {
            cairo_set_source(cr_, layer.picture);
            cairo_paint(cr_);
            continue;
        }
        // The card in a layer the size of its window, kept where the window covers.
        cairo_save(cr_);
        cairo_rectangle(cr_, layer.window_box[0], layer.window_box[1], layer.window_box[2],
                        layer.window_box[3]);
        // Clipping before the group opens keeps the group to the window's box, and the restore
        // lifts the clip for the layers that follow.
        cairo_clip(cr_);
        cairo_push_group(cr_);
        cairo_set_source(cr_, layer.picture);
        cairo_paint(cr_);
        cairo_pop_group_to_source(cr_);
        cairo_mask(cr_, layer.window);
        cairo_restore(cr_);
    }
    cairo_surface_flush(target_);
}

host::Canvas CairoReplica::canvas() const {
    const int width = cairo_image_surface_get_width(target_);
    const int height = cairo_image_surface_get_height(target_);
    host::Canvas canvas(width, height);
    const auto* data = reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(const_cast<cairo_surface_t*>(target_)));
    const int stride = cairo_image_surface_get_stride(const_cast<cairo_surface_t*>(target_)) / 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) canvas.at(x, y) = from_cairo(data[y * stride + x]);
    }
    return canvas;
}

}  // namespace bench
