// What the modules allocate once installed: every module started in the
// host, then a million updates (each with a generate, and a draw every
// thousandth) and, on the modules with click areas, ten thousand clicks
// round their click areas. Counted: heap allocations made from the
// modules' own code (malloc and new replaced in this program), blocks from
// the platform's local heap, and DirectSound buffers made; and, from the
// platform's call log, the status queries and Play calls of every play.
// Before that, the count is shown to work on a shared object that allocates.
// Between clicks the sound clock moves on 10 ms (the click sound lasts
// 5.76 ms), except every fourth click, which comes while the click sounds.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/allocations/allocation_watch.h"
#include "bench/allocations/play_calls.h"
#include "bench/support/ratio_table.h"
#include "host/gauge/gauge.h"
#include "host/gauge/service_log.h"
#include "host/host_error.h"
#include "platform/call_log.h"
#include "platform/local_heap.h"
#include "platform/sound_clock.h"
#include "tests/support/deliverables.h"

namespace {

// With a draw every 1000 updates this gives 1000 draws, and the service log is emptied 15 times on
// the way.
constexpr int kUpdates = 1000000;
constexpr int kClicks = 10000;
constexpr int kUpdatesPerDraw = 1000;
// The host's log of service calls is emptied this often, so that it does not grow.
constexpr int kUpdatesPerLogClear = 65536;
constexpr auto kBetweenClicks = std::chrono::milliseconds(10);
// The clock stands still after clicks 3, 7, 11 and so on, counted from 0, so clicks 4, 8 and 12
// come while the sound before them may still be playing.
constexpr int kClicksPerQuickClick = 4;

struct ModuleFigures {
    std::uint64_t module_allocations = 0;
    // Kept per thousand updates so that whole numbers can show fractions: 2,500,000 host
    // allocations in a million updates are stored as 2500, or 2.5 an update.
    std::uint64_t host_allocations_per_update_x1000 = 0;
    std::uint64_t local_heap_blocks = 0;
    std::uint64_t sound_buffers_made = 0;
    int click_areas = 0;
    bench::PlayCalls plays;
};

// Filled by run_module and read by main once the benchmarks have run. A deliverable whose
// benchmark did not run has no entry and so no rows in the tables.
std::map<std::string, ModuleFigures> results;

// Goes by the method name alone, so a logged attempt counts whatever its outcome.
std::uint64_t buffers_made(const std::vector<platform::LoggedCall>& calls) {
    std::uint64_t made = 0;
    for (const platform::LoggedCall& call : calls) {
        if (call.method == "CreateSoundBuffer" || call.method == "DuplicateSoundBuffer") ++made;
    }
    return made;
}

// The centre of every click area, in face pixels.
std::vector<PIXPOINT> click_points(const MOUSERECT* list) {
    std::vector<PIXPOINT> points;
    // A module without a mouse list has no points, and run_module then skips the clicks.
    if (list == nullptr) return points;
    for (const MOUSERECT* rect = list; rect->type != MOUSE_RECT_EOL; ++rect) {
        // Parent rectangles and children without a callback are passed over, as a click there
        // would reach no handler of their own. The centre uses whole pixels: x 10 with width 21
        // gives 20.
        if (rect->type == MOUSE_RECT_CHILD && rect->callback != nullptr) {
            points.push_back({rect->x + rect->width / 2, rect->y + rect->height / 2});
        }
    }
    return points;
}

void run_module(benchmark::State& state, std::string deliverable) {
    platform::use_manual_sound_clock();
    const std::string path = gauge_tests::module_path(deliverable);
    auto gauge = host::Gauge::open(path);
    gauge->start();
    host::Canvas canvas(gauge->face_size().width, gauge->face_size().height);
    // Ranges can only be found once the module is loaded. Registering after the start also leaves
    // what the module allocates while starting out of its count.
    bench::watch_module_code(path);
    // Emptied here so that buffers made while the module started are not taken for buffers made
    // later.
    platform::clear_call_log();
    host::service_log().clear();
    ModuleFigures figures;

    // Registered for a single iteration, so the body runs once and its sums cover one full pass of
    // updates and clicks.
    for (auto _ : state) {
        const bench::AllocationCounts before = bench::allocation_counts();
        const std::size_t local_before = platform::local_allocations();
        // Counting from 1 puts the first draw after 1000 updates and the last one on the final
        // update.
        for (int i = 1; i <= kUpdates; ++i) {
            gauge->update();
            gauge->generate();
            if (i % kUpdatesPerDraw == 0) gauge->draw(canvas);
            if (i % kUpdatesPerLogClear == 0) host::service_log().clear();
        }
        // Read before the call log is examined and the clicks begin, so the host's figure per
        // update holds the update loop and nothing of the benchmark's own bookkeeping afterwards.
        const bench::AllocationCounts after_updates = bench::allocation_counts();
        figures.sound_buffers_made += buffers_made(platform::call_log());
        platform::clear_call_log();

        const std::vector<PIXPOINT> points = click_points(gauge->mouse_list());
        figures.click_areas = static_cast<int>(points.size());
        // The check for an empty list also guards the remainder below against division by zero.
        // Clicks go round the points in turn: with three points, clicks 0 to 5 visit 0, 1, 2, 0,
        // 1, 2.
        for (int i = 0; !points.empty() && i < kClicks; ++i) {
            const PIXPOINT at = points[i % points.size()];
            gauge->click(at.x, at.y);
            // The update runs before the log is read, so platform calls the module makes on that
            // update are put down to this click.
            gauge->update();
            const std::vector<platform::LoggedCall> calls = platform::call_log();
            bench::add_plays(figures.plays, calls);
            figures.sound_buffers_made += buffers_made(calls);
            // Cleared after each click because add_plays takes all the calls on one buffer as a
            // single play; two clicks in one log would merge into one.
            platform::clear_call_log();
            host::service_log().clear();
            if (i % kClicksPerQuickClick != kClicksPerQuickClick - 1) {
                platform::advance_sound_clock(kBetweenClicks);
            }
        }
        const bench::AllocationCounts after = bench::allocation_counts();
        // Spans updates and clicks together, unlike the host figure below, which stops at the end
        // of the updates.
        figures.module_allocations = after.in_modules - before.in_modules;
        figures.host_allocations_per_update_x1000 =
            (after_updates.elsewhere - before.elsewhere) * 1000 / kUpdates;
        figures.local_heap_blocks = platform::local_allocations() - local_before;
    }
    state.counters["module allocations"] = static_cast<double>(figures.module_allocations);
    state.counters["local heap blocks"] = static_cast<double>(figures.local_heap_blocks);
    state.counters["buffers made"] = static_cast<double>(figures.sound_buffers_made);
    state.counters["plays"] = static_cast<double>(figures.plays.plays);
    results[deliverable] = figures;
    // The gauge goes before the logs are cleared, so whatever its closing adds to them is wiped
    // too. Forgetting the ranges empties the fixed table for the next module, whose code may be
    // loaded at the same addresses.
    gauge.reset();
    bench::forget_watched_modules();
    platform::clear_call_log();
    host::service_log().clear();
}

// The allocating module's two allocations are both charged to module code.
bool watch_counts_module_code() {
    void* library = dlopen(ALLOCATING_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    auto* allocate_twice = reinterpret_cast<void (*)()>(dlsym(library, "allocate_twice"));
    bool counted = false;
    // The library has to be open already, since only loaded objects can be watched.
    if (allocate_twice != nullptr && bench::watch_module_code(ALLOCATING_MODULE)) {
        const std::uint64_t before = bench::allocation_counts().in_modules;
        allocate_twice();
        // Exactly two are expected, one malloc and one new. The matching free and delete add
        // nothing, and a new counted twice would make three and fail the check.
        counted = bench::allocation_counts().in_modules - before == 2;
        std::printf(
            "Allocation watch: %llu of 2 allocations made in module code counted\n",
            static_cast<unsigned long long>(bench::allocation_counts().in_modules - before));
    }
    // The ranges are dropped before the library closes, because another object could later be
    // loaded at those addresses and be charged as module code.
    bench::forget_watched_modules();
    dlclose(library);
    return counted;
}

}  // namespace

int main(int argc, char** argv) {
    // Runs before any benchmark, because the goals are zeros and a watch that counted nothing
    // would meet them too.
    if (!watch_counts_module_code()) {
        std::fprintf(stderr, "module_allocation_benchmark: the allocation watch does not work\n");
        return 1;
    }
    for (const gauge_tests::Deliverable& built : gauge_tests::built_deliverables()) {
        const std::string deliverable = built.name;
        // One iteration and one repetition: the loop inside run_module already does the million
        // updates, and results keeps only one set of figures for a deliverable.
        benchmark::RegisterBenchmark(("allocations/" + deliverable).c_str(), run_module,
                                     deliverable)
            ->Iterations(1)
            ->Repetitions(1)
            ->Unit(benchmark::kMillisecond);
    }
    try {
        // Returns only after the registered runs have stored their figures, which the tables below
        // depend on.
        bench::run_benchmarks(argc, argv);
    } catch (const host::Error& error) {
        std::fprintf(stderr, "module_allocation_benchmark: %s\n", error.what());
        return 1;
    }

    std::vector<bench::CountFigure> allocations;
    std::vector<bench::CountFigure> plays;
    for (const auto& [deliverable, figures] : results) {
        // Tells a zero reached after 10000 clicks from one where there was nothing to click.
        const std::string clicks =
            figures.click_areas > 0 ? std::to_string(kClicks) + " clicks" : "no click area";
        allocations.push_back(
            {.label = deliverable + ": heap allocations in module code (" + clicks + ")",
             .value = static_cast<double>(figures.module_allocations),
             .goal = bench::Goal::at_most,
             .target = 0.0});
        allocations.push_back({.label = deliverable + ": local heap blocks",
                               .value = static_cast<double>(figures.local_heap_blocks),
                               .goal = bench::Goal::at_most,
                               .target = 0.0});
        allocations.push_back({.label = deliverable + ": DirectSound buffers made",
                               .value = static_cast<double>(figures.sound_buffers_made),
                               .goal = bench::Goal::at_most,
                               .target = 0.0});
        // Given no goal, as these allocations belong to the host and the rest of the process; the
        // row is there for information.
        allocations.push_back(
            {.label = deliverable + ": host allocations per 1000 updates (not the module's)",
             .value = static_cast<double>(figures.host_allocations_per_update_x1000)});
        // Modules that played nothing get no play rows, which also keeps the averages below from
        // dividing by zero.
        if (figures.plays.plays == 0) continue;
        const double count = static_cast<double>(figures.plays.plays);
        plays.push_back({.label = deliverable + ": plays", .value = count});
        // The limits apply to the worst single play, so one bad play among thousands shows up
        // where an average would hide it.
        plays.push_back({.label = deliverable + ": status queries in a play, most",
                         .value = static_cast<double>(figures.plays.most_status_queries),
                         .goal = bench::Goal::at_most,
                         .target = 2.0});
        plays.push_back({.label = deliverable + ": Play calls in a play, most",
                         .value = static_cast<double>(figures.plays.most_play_calls),
                         .goal = bench::Goal::at_most,
                         .target = 1.0});
        plays.push_back({.label = deliverable + ": status queries a play, on average",
                         .value = static_cast<double>(figures.plays.status_queries) / count});
        plays.push_back({.label = deliverable + ": Play calls a play, on average",
                         .value = static_cast<double>(figures.plays.play_calls) / count});
    }
    bench::print_count_table("After install: " + std::to_string(kUpdates) +
                                 " updates and, where there are click areas, " +
                                 std::to_string(kClicks) + " clicks",
                             allocations);
    bench::print_count_table("Platform calls of each play (native DirectSound's call log)", plays);
    return 0;
}
