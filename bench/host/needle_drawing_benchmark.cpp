// How fast the host turns a needle: one 165 x 21 needle picture drawn about
// its pivot onto a 302 x 302 dial at a range of angles, with the host's
// bilinear drawing and, for comparison, with cairo's GOOD filter doing the
// same work. Also a whole gauge drawn through its module, at its own size
// and at half of it.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <numbers>

#include "host/bitmaps/bitmap.h"
#include "host/bitmaps/canvas.h"
#include "host/bitmaps/texture.h"
#include "host/drawing/affine_drawing.h"
#include "host/gauge/gauge.h"
#include "host/loading/module_folder.h"
#include "tests/support/deliverables.h"

namespace {

constexpr int kDial = 302;
constexpr int kNeedleWidth = 165;
constexpr int kNeedleHeight = 21;
constexpr double kPivotX = 50.5, kPivotY = 10.5;
constexpr double kCentre = 149.5;
constexpr int kAngles = 36;

// A needle like the engine gauges': a tapered white pointer on row 10, a
// dark tail, a light disc on the shaft, black all round.
host::Bitmap needle_bitmap() {
    host::Bitmap bitmap{
        .width = kNeedleWidth, .height = kNeedleHeight, .bits_per_pixel = 8, .pixels = {}};
    bitmap.pixels.assign(kNeedleWidth * kNeedleHeight, host::Rgb{0, 0, 0});
    for (int y = 0; y < kNeedleHeight; ++y) {
        for (int x = 0; x < kNeedleWidth; ++x) {
            const double half_width =
                x < 50 ? 4.0 : 4.0 * (kNeedleWidth - x) / (kNeedleWidth - 50.0);
            const bool shaft = std::fabs(y - 10.0) <= half_width;
            const bool disc = std::hypot(x - 110.0, y - 10.0) <= 9.0;
            if (disc)
                bitmap.pixels[y * kNeedleWidth + x] = host::Rgb{230, 220, 190};
            else if (shaft)
                bitmap.pixels[y * kNeedleWidth + x] =
                    x < 50 ? host::Rgb{40, 40, 40} : host::Rgb{250, 250, 250};
        }
    }
    return bitmap;
}

double angle_of(int i) {
    return 2.0 * std::numbers::pi * i / kAngles + 0.1;
}

void HostBilinear(benchmark::State& state) {
    const host::Texture needle = host::make_texture(needle_bitmap(), true);
    host::Canvas dial(kDial, kDial, host::make_pixel(20, 20, 20));
    int i = 0;
    for (auto _ : state) {
        const double a = angle_of(i++ % kAngles);
        const double c = std::cos(a), s = std::sin(a);
        const host::Affine m{.xx = c,
                             .xy = -s,
                             .tx = kCentre - c * kPivotX + s * kPivotY,
                             .yx = s,
                             .yy = c,
                             .ty = kCentre - s * kPivotX - c * kPivotY};
        host::draw_texture(dial, needle, m);
        benchmark::DoNotOptimize(dial.pixels.data());
    }
}
BENCHMARK(HostBilinear);

void CairoGood(benchmark::State& state) {
    const host::Bitmap bitmap = needle_bitmap();
    cairo_surface_t* needle =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kNeedleWidth, kNeedleHeight);
    cairo_surface_flush(needle);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(needle));
    const int stride = cairo_image_surface_get_stride(needle) / 4;
    for (int y = 0; y < kNeedleHeight; ++y) {
        for (int x = 0; x < kNeedleWidth; ++x) {
            const host::Rgb& p = bitmap.at(x, y);
            const bool keyed = p.r == 0 && p.g == 0 && p.b == 0;
            data[y * stride + x] = keyed ? 0u : 0xFF000000u | (p.r << 16) | (p.g << 8) | p.b;
        }
    }
    cairo_surface_mark_dirty(needle);
    cairo_surface_t* dial = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kDial, kDial);
    cairo_t* cr = cairo_create(dial);
    cairo_set_source_rgb(cr, 20 / 255.0, 20 / 255.0, 20 / 255.0);
    cairo_paint(cr);
    int i = 0;
    for (auto _ : state) {
        cairo_save(cr);
        cairo_translate(cr, kCentre, kCentre);
        cairo_rotate(cr, angle_of(i++ % kAngles));
        cairo_translate(cr, -kPivotX, -kPivotY);
        cairo_set_source_surface(cr, needle, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_flush(dial);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(dial));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(dial);
    cairo_surface_destroy(needle);
}
BENCHMARK(CairoGood);

// A whole gauge drawn through its module's draw routine.
void WholeGauge(benchmark::State& state) {
    const double scale = state.range(0) / 100.0;
    auto gauge = host::Gauge::open(gauge_tests::module_path("tachometer"));
    gauge->start();
    const host::Size face = gauge->face_size();
    host::Canvas canvas(static_cast<int>(face.width * scale),
                        static_cast<int>(face.height * scale));
    for (auto _ : state) {
        gauge->draw(canvas, host::Placement{.scale_x = scale, .scale_y = scale});
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}
BENCHMARK(WholeGauge)->Arg(100)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
