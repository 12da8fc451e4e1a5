// What a frame of drawing costs: a full update and draw of every module in
// the host (update, generate and draw routines, the host drawing every
// element), and of the whole twin panel, against cairo compositing the
// same pictures at the same places and angles with its GOOD filter, and
// against a copy of the framebuffer. Before the runs, each scene is drawn
// once both ways and the two pictures compared, to show that cairo is given
// the same work. A module holds one gauge at a time, so each run sets its
// scene up afresh (outside the timing) and puts it away after.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/drawing/cairo_replica.h"
#include "bench/drawing/element_placement.h"
#include "bench/drawing/running_panel.h"
#include "bench/support/native_modules.h"
#include "bench/support/ratio_table.h"
#include "host/host_error.h"
#include "tests/support/deliverables.h"

namespace {

constexpr double kFasterThanCairo = 3.0;
// A channel that differs by more than this between the two pictures counts as a different pixel.
constexpr int kChannelTolerance = 16;

struct Scene {
    std::string name;
    bench::RunningPanel panel;
    host::Canvas canvas;
    std::unique_ptr<bench::CairoReplica> cairo;
    std::vector<host::Pixel> copy;
};

using PanelMaker = std::function<bench::RunningPanel()>;

struct SceneRecipe {
    std::string name;
    PanelMaker panel;
};

std::unique_ptr<Scene> make_scene(const SceneRecipe& recipe) {
    auto scene = std::make_unique<Scene>(Scene{
        .name = recipe.name, .panel = recipe.panel(), .canvas = {}, .cairo = nullptr, .copy = {}});
    const host::Size size = scene->panel.size();
    scene->canvas = host::Canvas(size.width, size.height);
    scene->copy.resize(scene->canvas.pixels.size());
    scene->cairo =
        std::make_unique<bench::CairoReplica>(size.width, size.height, scene->panel.background());
    for (const bench::RunningGauge& running : scene->panel.gauges()) {
        scene->cairo->add(bench::placed_pictures(*running.gauge, running.placement));
    }
    return scene;
}

void host_frame(benchmark::State& state, const SceneRecipe* recipe) {
    const auto scene = make_scene(*recipe);
    for (auto _ : state) {
        scene->panel.frame(scene->canvas);
        benchmark::DoNotOptimize(scene->canvas.pixels.data());
        benchmark::ClobberMemory();
    }
}

void cairo_frame(benchmark::State& state, const SceneRecipe* recipe) {
    const auto scene = make_scene(*recipe);
    for (auto _ : state) scene->cairo->draw();
}

void framebuffer_copy(benchmark::State& state, const SceneRecipe* recipe) {
    const auto scene = make_scene(*recipe);
    scene->panel.frame(scene->canvas);
    const std::size_t bytes = scene->canvas.pixels.size() * sizeof(host::Pixel);
    for (auto _ : state) {
        std::memcpy(scene->copy.data(), scene->canvas.pixels.data(), bytes);
        benchmark::DoNotOptimize(scene->copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// How far the host's picture and cairo's lie apart.
void compare(Scene& scene) {
    scene.panel.frame(scene.canvas);
    scene.cairo->draw();
    const host::Canvas theirs = scene.cairo->canvas();
    double total = 0.0;
    std::size_t off = 0;
    for (std::size_t i = 0; i < scene.canvas.pixels.size(); ++i) {
        const host::Pixel a = scene.canvas.pixels[i];
        const host::Pixel b = theirs.pixels[i];
        int worst = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                   static_cast<int>((b >> shift) & 0xFF));
            total += d;
            worst = std::max(worst, d);
        }
        if (worst > kChannelTolerance) ++off;
    }
    const double channels = 4.0 * static_cast<double>(scene.canvas.pixels.size());
    std::printf(
        "%-20s %5d x %-4d  mean |host - cairo| %.2f a channel, %5.2f %% of pixels "
        "off by more than %d\n",
        scene.name.c_str(), scene.canvas.width, scene.canvas.height, total / channels,
        100.0 * off / scene.canvas.pixels.size(), kChannelTolerance);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<SceneRecipe> recipes;
    for (const gauge_tests::Deliverable& built : gauge_tests::built_deliverables()) {
        const std::string deliverable = built.name;
        recipes.push_back(
            {deliverable, [deliverable] { return bench::RunningPanel::single(deliverable); }});
    }
    recipes.push_back({"twin panel", [] {
                           return bench::RunningPanel::from_config(bench::twin_panel_config());
                       }});

    std::printf("The same pictures drawn by the host and by cairo (GOOD filter):\n");
    std::vector<bench::Figure> figures;
    for (const SceneRecipe& recipe : recipes) {
        try {
            compare(*make_scene(recipe));
        } catch (const host::Error& error) {
            std::fprintf(stderr, "gauge_drawing_benchmark: %s\n", error.what());
            return 1;
        }
        const std::string prefix = "draw/" + recipe.name + "/";
        benchmark::RegisterBenchmark((prefix + "host").c_str(), host_frame, &recipe)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((prefix + "cairo GOOD").c_str(), cairo_frame, &recipe)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((prefix + "memcpy").c_str(), framebuffer_copy, &recipe)
            ->Unit(benchmark::kMicrosecond);
        figures.push_back({.label = recipe.name + ": cairo GOOD / host",
                           .numerator = prefix + "cairo GOOD",
                           .denominator = prefix + "host",
                           .goal = bench::Goal::at_least,
                           .target = kFasterThanCairo});
        figures.push_back({.label = recipe.name + ": host / memcpy of the frame",
                           .numerator = prefix + "host",
                           .denominator = prefix + "memcpy",
                           .goal = bench::Goal::reported});
    }

    const bench::Timings timings = bench::run_benchmarks(argc, argv);
    bench::print_ratio_table(
        "A frame: update and draw in the host, against cairo (GOOD) compositing the same "
        "pictures, and against a copy of the frame",
        figures, timings);
    return 0;
}
