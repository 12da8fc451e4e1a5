// What a frame of drawing costs, every module alone and the whole twin panel.
//
// A full frame (update, generate and draw of every gauge, the host drawing
// every element from its pictures) against cairo drawing the same pictures
// from nothing as a careful cairo host would: each picture reduced once, at
// load, to the scale it is drawn at (the reduced copies the host reads),
// composited with bilinear filtering. The earlier peer, cairo's GOOD filter
// on every picture at full size every frame, is kept as a labelled second
// row. Before the runs each scene is drawn by the host and by both peers and
// the pictures compared: the benchmark fails when the fair peer's differs
// from the host's beyond the stated threshold.
//
// Then the frames the twin panel draws while flying (tests/drawing's
// Flight): cruise (engines wandering, fuel draining, heading steady) and a
// turn (heading turning at 3 degrees a second, the card and the bearing
// pointers turning), each redrawing only what changed, against the host's
// full redraw of the same frames and against a copy of the pixels they
// redraw; a frame where nothing changed; and what the kept layers take.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/drawing/cairo_replica.h"
#include "bench/drawing/element_placement.h"
#include "bench/support/ratio_table.h"
#include "host/gauge/frame_drawing.h"
#include "host/host_error.h"
#include "host/variables/variable_store.h"
#include "tests/drawing/frame_sequences.h"
#include "tests/drawing/panel_scenes.h"
#include "tests/support/deliverables.h"

namespace {

constexpr double kFasterThanFairCairo = 3.0;
constexpr double kCruiseFasterThanFullRedraw = 20.0;
constexpr double kCruiseAtMostCopies = 2.0;
constexpr double kTurnFasterThanFullRedraw = 5.0;
constexpr double kStillShareOfFullRedraw = 0.01;
constexpr double kKeptFrames = 3.0;

// The fair peer draws the host's own reduced pictures through the host's
// maps: on average at most this far apart a channel, and at most this share
// of pixels with a channel off by more than kChannelTolerance.
constexpr double kFairMeanTolerance = 0.1;
constexpr double kFairOffTolerance = 0.001;
constexpr int kChannelTolerance = 16;

// A flight's ticks come round again after a full turn at 3 degrees a second.
constexpr int kFlightTicks = 2160;

struct Recipe {
    std::string name;
    std::function<frame_tests::Scene()> make;
};

void update_and_generate(frame_tests::Scene& scene) {
    for (auto& gauge : scene.gauges) {
        gauge->update();
        gauge->generate();
    }
}

host::Canvas canvas_for(const frame_tests::Scene& scene) {
    return host::Canvas(scene.size.width, scene.size.height);
}

std::unique_ptr<bench::CairoReplica> cairo_for(frame_tests::Scene& scene, bench::Pictures pictures,
                                               cairo_filter_t filter) {
    auto cairo = std::make_unique<bench::CairoReplica>(scene.size.width, scene.size.height,
                                                       scene.background, filter);
    for (const host::PlacedGauge& placed : scene.placed) {
        cairo->add(bench::placed_pictures(*placed.gauge, placed.placement, pictures));
    }
    return cairo;
}

// A full frame: update, generate and draw every gauge from nothing.
void host_full_frame(benchmark::State& state, const Recipe* recipe) {
    frame_tests::Scene scene = recipe->make();
    host::FrameDrawer frames;
    host::Canvas canvas = canvas_for(scene);
    for (auto _ : state) {
        update_and_generate(scene);
        frames.draw_full(canvas, scene.placed, scene.background, scene.lighting);
        benchmark::DoNotOptimize(canvas.pixels.data());
        benchmark::ClobberMemory();
    }
}

void cairo_frame(benchmark::State& state, const Recipe* recipe, bench::Pictures pictures,
                 cairo_filter_t filter) {
    frame_tests::Scene scene = recipe->make();
    const auto cairo = cairo_for(scene, pictures, filter);
    for (auto _ : state) cairo->draw();
}

void frame_copy(benchmark::State& state, const Recipe* recipe) {
    frame_tests::Scene scene = recipe->make();
    const host::Canvas canvas(scene.size.width, scene.size.height, scene.background);
    std::vector<host::Pixel> copy(canvas.pixels.size());
    const std::size_t bytes = canvas.pixels.size() * sizeof(host::Pixel);
    for (auto _ : state) {
        std::memcpy(copy.data(), canvas.pixels.data(), bytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// A frame of the scene with nothing changed: update, generate, draw.
void host_still_frame(benchmark::State& state, const Recipe* recipe) {
    frame_tests::Scene scene = recipe->make();
    host::FrameDrawer frames;
    host::Canvas canvas = canvas_for(scene);
    frames.draw(canvas, scene.placed, scene.background, scene.lighting);
    std::size_t redrawn = 0;
    for (auto _ : state) {
        update_and_generate(scene);
        redrawn += frames.draw(canvas, scene.placed, scene.background, scene.lighting).size();
        benchmark::ClobberMemory();
    }
    if (redrawn != 0) state.SkipWithError("a frame where nothing changed redrew something");
}

enum class Flying { cruise, turn, turn_card_held };

// The twin panel with the variables of the flight's tick.
struct Flown {
    frame_tests::Scene scene;
    frame_tests::Flight flight;
    Flying flying;
    int tick = 0;

    explicit Flown(Flying how) : flying(how) {
        host::variables().reset();
        scene = frame_tests::panel_scene(frame_tests::twin_panel_config());
        flight = frame_tests::Flight();
        if (flying == Flying::turn_card_held) {
            // The card pinned where it stands: the turn without the card's share.
            for (auto& gauge : scene.gauges) {
                for (ELEMENT_HEADER* element : gauge->elements()) {
                    if (element->kind == ELEMENT_SPRITE_KIND) {
                        gauge->pin_value(element, gauge->shown_value(element));
                    }
                }
            }
        }
    }
    void next_tick() {
        tick = tick % kFlightTicks + 1;
        if (flying == Flying::cruise) {
            flight.cruise(tick);
        } else {
            flight.turn(tick);
        }
        update_and_generate(scene);
    }
};

void flight_frame(benchmark::State& state, Flying flying, bool full_redraw) {
    Flown flown(flying);
    host::FrameDrawer frames;
    host::Canvas canvas = canvas_for(flown.scene);
    frames.draw(canvas, flown.scene.placed, flown.scene.background, flown.scene.lighting);
    std::int64_t pixels = 0;
    for (auto _ : state) {
        flown.next_tick();
        if (full_redraw) {
            frames.draw_full(canvas, flown.scene.placed, flown.scene.background,
                             flown.scene.lighting);
        } else {
            for (const host::Rect& r : frames.draw(canvas, flown.scene.placed,
                                                   flown.scene.background, flown.scene.lighting)) {
                pixels += r.area();
            }
        }
        benchmark::DoNotOptimize(canvas.pixels.data());
        benchmark::ClobberMemory();
    }
    if (!full_redraw) {
        state.counters["redrawn pixels"] =
            benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
    }
}

// The rectangles a whole flight's frames redraw, frame by frame.
std::vector<std::vector<host::Rect>> flight_damage(Flying flying) {
    Flown flown(flying);
    host::FrameDrawer frames;
    host::Canvas canvas = canvas_for(flown.scene);
    frames.draw(canvas, flown.scene.placed, flown.scene.background, flown.scene.lighting);
    std::vector<std::vector<host::Rect>> damage;
    for (int i = 0; i < kFlightTicks; ++i) {
        flown.next_tick();
        damage.push_back(
            frames.draw(canvas, flown.scene.placed, flown.scene.background, flown.scene.lighting));
    }
    return damage;
}

// A copy of the pixels each frame of the flight redraws, from a buffer the
// size of the canvas into the canvas, row by row.
void damaged_copy(benchmark::State& state, Flying flying) {
    const std::vector<std::vector<host::Rect>> damage = flight_damage(flying);
    const frame_tests::Scene scene = frame_tests::panel_scene(frame_tests::twin_panel_config());
    host::Canvas canvas = canvas_for(scene);
    const host::Canvas source(canvas.width, canvas.height, scene.background);
    std::size_t frame = 0;
    for (auto _ : state) {
        for (const host::Rect& r : damage[frame]) {
            for (int y = r.top; y < r.bottom; ++y) {
                const std::size_t at = static_cast<std::size_t>(y) * canvas.width + r.left;
                std::memcpy(&canvas.pixels[at], &source.pixels[at],
                            static_cast<std::size_t>(r.width()) * sizeof(host::Pixel));
            }
        }
        frame = (frame + 1) % damage.size();
        benchmark::DoNotOptimize(canvas.pixels.data());
        benchmark::ClobberMemory();
    }
}

struct Difference {
    double mean;       // |a - b| a channel, on average
    double off_share;  // of pixels with a channel off by more than kChannelTolerance
};

Difference difference(const host::Canvas& a, const host::Canvas& b) {
    double total = 0.0;
    std::size_t off = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        int worst = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const int d = std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) -
                                   static_cast<int>((b.pixels[i] >> shift) & 0xFF));
            total += d;
            worst = std::max(worst, d);
        }
        if (worst > kChannelTolerance) ++off;
    }
    const double pixels = static_cast<double>(a.pixels.size());
    return {.mean = total / (4.0 * pixels), .off_share = off / pixels};
}

// The scene drawn by the host and by both peers; false when the fair peer
// is not drawing what the host draws.
bool compare(const Recipe& recipe) {
    frame_tests::Scene scene = recipe.make();
    host::FrameDrawer frames;
    host::Canvas canvas = canvas_for(scene);
    update_and_generate(scene);
    frames.draw_full(canvas, scene.placed, scene.background, scene.lighting);
    const auto fair = cairo_for(scene, bench::Pictures::reduced, CAIRO_FILTER_BILINEAR);
    const auto good = cairo_for(scene, bench::Pictures::full_size, CAIRO_FILTER_GOOD);
    fair->draw();
    good->draw();
    const Difference to_fair = difference(canvas, fair->canvas());
    const Difference to_good = difference(canvas, good->canvas());
    const bool same = to_fair.mean <= kFairMeanTolerance && to_fair.off_share <= kFairOffTolerance;
    std::printf(
        "%-18s %5d x %-4d  fair peer %.3f a channel, %6.3f %% off   GOOD %.2f, %5.2f %%%s\n",
        recipe.name.c_str(), canvas.width, canvas.height, to_fair.mean, 100.0 * to_fair.off_share,
        to_good.mean, 100.0 * to_good.off_share, same ? "" : "   DIFFERENT");
    return same;
}

// What the host keeps for each gauge to draw frames, against its frame.
void add_kept_figures(const Recipe& recipe, std::vector<bench::CountFigure>& kept,
                      std::vector<bench::CountFigure>& pictures) {
    frame_tests::Scene scene = recipe.make();
    host::FrameDrawer frames;
    host::Canvas canvas = canvas_for(scene);
    update_and_generate(scene);
    frames.draw(canvas, scene.placed, scene.background, scene.lighting);
    for (const host::PlacedGauge& placed : scene.placed) {
        const host::Size face = placed.gauge->face_size();
        const double frame_bytes = std::lround(face.width * placed.placement.scale_x) *
                                   std::lround(face.height * placed.placement.scale_y) *
                                   static_cast<double>(sizeof(host::Pixel));
        const std::string label =
            scene.gauges.size() == 1
                ? recipe.name
                : recipe.name + ", " +
                      std::filesystem::path(placed.gauge->module().path()).stem().string();
        kept.push_back({.label = label + ": kept layers / frame bytes",
                        .value = frames.kept_layer_bytes(*placed.gauge) / frame_bytes,
                        .goal = bench::Goal::at_most,
                        .target = kKeptFrames});
        pictures.push_back({.label = label + ": pictures and their copies / frame bytes",
                            .value = host::gauge_picture_bytes(*placed.gauge) / frame_bytes,
                            .goal = bench::Goal::reported});
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Recipe> recipes;
    for (const gauge_tests::Deliverable& built : gauge_tests::built_deliverables()) {
        const std::string deliverable = built.name;
        recipes.push_back({deliverable, [deliverable] {
                               host::variables().reset();
                               return frame_tests::gauge_scene(deliverable);
                           }});
    }
    recipes.push_back({"twin panel", [] {
                           host::variables().reset();
                           return frame_tests::panel_scene(frame_tests::twin_panel_config());
                       }});

    std::printf(
        "Each scene drawn by the host, by the fair peer (cairo, the host's reduced "
        "pictures, bilinear) and by cairo GOOD at full size: mean |host - peer| a "
        "channel, share of pixels off by more than %d (the fair peer: at most %.2f and "
        "%.1f %%)\n",
        kChannelTolerance, kFairMeanTolerance, 100.0 * kFairOffTolerance);
    std::vector<bench::Figure> frames;
    std::vector<bench::Figure> still;
    std::vector<bench::CountFigure> kept, pictures;
    bool all_same = true;
    for (const Recipe& recipe : recipes) {
        try {
            all_same = compare(recipe) && all_same;
            add_kept_figures(recipe, kept, pictures);
        } catch (const host::Error& error) {
            std::fprintf(stderr, "gauge_drawing_benchmark: %s\n", error.what());
            return 1;
        }
        const std::string prefix = "draw/" + recipe.name + "/";
        benchmark::RegisterBenchmark((prefix + "host").c_str(), host_full_frame, &recipe)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((prefix + "cairo reduced bilinear").c_str(), cairo_frame,
                                     &recipe, bench::Pictures::reduced, CAIRO_FILTER_BILINEAR)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((prefix + "cairo GOOD full size").c_str(), cairo_frame,
                                     &recipe, bench::Pictures::full_size, CAIRO_FILTER_GOOD)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((prefix + "memcpy").c_str(), frame_copy, &recipe)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((prefix + "still").c_str(), host_still_frame, &recipe)
            ->Unit(benchmark::kMicrosecond);
        frames.push_back({.label = recipe.name + ": fair cairo / host",
                          .numerator = prefix + "cairo reduced bilinear",
                          .denominator = prefix + "host",
                          .goal = bench::Goal::at_least,
                          .target = kFasterThanFairCairo});
        frames.push_back({.label = recipe.name + ": cairo GOOD full size / host",
                          .numerator = prefix + "cairo GOOD full size",
                          .denominator = prefix + "host",
                          .goal = bench::Goal::reported});
        frames.push_back({.label = recipe.name + ": host / memcpy of the frame",
                          .numerator = prefix + "host",
                          .denominator = prefix + "memcpy",
                          .goal = bench::Goal::reported});
        // Only the panel's figure has a target: a gauge alone costs a few
        // microseconds to draw whole, of the order of its routines' calls.
        still.push_back(
            {.label = recipe.name + ": nothing changed / full redraw",
             .numerator = prefix + "still",
             .denominator = prefix + "host",
             .goal = recipe.name == "twin panel" ? bench::Goal::at_most : bench::Goal::reported,
             .target = kStillShareOfFullRedraw});
    }
    if (!all_same) {
        std::fprintf(stderr,
                     "gauge_drawing_benchmark: the fair peer does not draw what the "
                     "host draws\n");
        return 1;
    }

    const auto flight = [](const char* name, Flying flying, bool full) {
        benchmark::RegisterBenchmark(name, flight_frame, flying, full)
            ->Unit(benchmark::kMicrosecond);
    };
    flight("flight/cruise", Flying::cruise, false);
    flight("flight/cruise full redraw", Flying::cruise, true);
    flight("flight/turn", Flying::turn, false);
    flight("flight/turn full redraw", Flying::turn, true);
    flight("flight/turn, card held", Flying::turn_card_held, false);
    benchmark::RegisterBenchmark("flight/cruise damaged copy", damaged_copy, Flying::cruise)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("flight/turn damaged copy", damaged_copy, Flying::turn)
        ->Unit(benchmark::kMicrosecond);
    const std::vector<bench::Figure> flying = {
        {.label = "cruise: full redraw / frame",
         .numerator = "flight/cruise full redraw",
         .denominator = "flight/cruise",
         .goal = bench::Goal::at_least,
         .target = kCruiseFasterThanFullRedraw},
        {.label = "cruise: frame / copy of its redrawn pixels",
         .numerator = "flight/cruise",
         .denominator = "flight/cruise damaged copy",
         .goal = bench::Goal::at_most,
         .target = kCruiseAtMostCopies},
        {.label = "turn: full redraw / frame",
         .numerator = "flight/turn full redraw",
         .denominator = "flight/turn",
         .goal = bench::Goal::at_least,
         .target = kTurnFasterThanFullRedraw},
        {.label = "turn: frame / copy of its redrawn pixels",
         .numerator = "flight/turn",
         .denominator = "flight/turn damaged copy",
         .goal = bench::Goal::reported},
        {.label = "turn: the card held still / frame (1 - the card's share)",
         .numerator = "flight/turn, card held",
         .denominator = "flight/turn",
         .goal = bench::Goal::reported},
    };

    const bench::Timings timings = bench::run_benchmarks(argc, argv);
    bench::print_ratio_table(
        "A full frame: update and draw in the host from nothing, against the fair peer (cairo "
        "drawing the host's reduced pictures with bilinear filtering), cairo GOOD on the "
        "full-size pictures, and a copy of the frame",
        frames, timings);
    bench::print_ratio_table(
        "The twin panel flying: frames that redraw what changed, against the full redraw of "
        "the same frames and a copy of the pixels they redraw",
        flying, timings);
    const auto turn = timings.median_ns.find("flight/turn");
    const auto held = timings.median_ns.find("flight/turn, card held");
    if (turn != timings.median_ns.end() && held != timings.median_ns.end()) {
        std::printf("The card's share of a turn frame: %.0f %%\n",
                    100.0 * (1.0 - held->second / turn->second));
    }
    for (const char* name : {"flight/cruise", "flight/turn"}) {
        const auto found = timings.counters.find(name);
        if (found == timings.counters.end()) continue;
        const auto pixels = found->second.find("redrawn pixels");
        if (pixels != found->second.end()) {
            std::printf("%s: %.0f pixels redrawn a frame on average\n", name, pixels->second);
        }
    }
    bench::print_ratio_table("A frame where nothing changed (update, generate and draw)", still,
                             timings);
    bench::print_count_table("What the host keeps to draw frames, against the gauge's frame", kept);
    bench::print_count_table("The pictures, their reductions and resampled copies", pictures);
    return 0;
}
