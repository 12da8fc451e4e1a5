// The live panel under many viewers. `gaugeview serve --scenario cruise
// --loop` runs in a process of its own; this program opens the viewers (a
// page's view and control sockets each, sound off) on one thread, lets them
// settle, then for a minute counts the distinct frames each receives,
// acknowledging every one, while it reads the server's processor time and
// memory and the machine's idle time from /proc.
//
// Figures: distinct frames a second per viewer, the least and the median
// (at least 17.5 of the 18 drawn, held on a machine of 8 cores or more);
// the server's processor time, user plus system, in cores (at most one);
// its memory per viewer, beyond what the kernel holds in socket buffers
// (resident set with the viewers less that before them; at most 256 KiB);
// this program's processor time and the machine's cores beside them; and a
// run where the machine's idle time fell below one core is marked
// client-bound, its figures the machine's rather than the server's; so is
// one where this program's one thread was busy nine tenths of the time.
//
// GAUGE_BENCH_SHORT=1: 200 viewers for 10 s, a quick try.
#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/error.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "bench/live/process_figures.h"
#include "bench/live/served_panel.h"
#include "bench/live/viewer_crowd.h"
#include "bench/support/ratio_table.h"
#include "tests/live/live_client.h"

namespace {

namespace beast = boost::beast;
namespace net = boost::asio;
using namespace std::chrono_literals;

struct RunLength {
    std::size_t viewers;
    std::chrono::seconds measured;
};
constexpr RunLength kFullRun{.viewers = 1000, .measured = 60s};
constexpr RunLength kShortRun{.viewers = 200, .measured = 10s};
// The server's first frames and its mix started before the memory is read.
constexpr auto kServerSettles = 3s;
// The viewers' first, whole frames sent before counting begins.
constexpr auto kViewersSettle = 3s;

constexpr double kFramesTarget = 17.5;
constexpr unsigned kCoresForFramesTarget = 8;
constexpr double kServerCoresTarget = 1.0;
constexpr double kMemoryPerViewerTarget = 256.0;  // KiB
constexpr double kIdleForServerBound = 1.0;       // cores
constexpr double kBusyClientThread = 0.9;         // of its one core

// The frames the simulation drew so far, from /stats.json.
double frames_published(unsigned short port) {
    const nlohmann::json stats =
        nlohmann::json::parse(live_test::http_get(port, "/stats.json").body);
    return stats.value("frames_published", 0.0);
}

struct Sample {
    double server_cpu;
    double client_cpu;
    double idle;
    double frames;
    std::chrono::steady_clock::time_point when;
};

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main() {
    const char* short_run = std::getenv("GAUGE_BENCH_SHORT");
    const RunLength run =
        short_run != nullptr && std::strcmp(short_run, "1") == 0 ? kShortRun : kFullRun;
    bench_live::raise_open_files();
    try {
        bench_live::ServedPanel served(GAUGEVIEW_PROGRAM, {"--scenario", "cruise", "--loop"});
        const pid_t server = served.pid();
        std::this_thread::sleep_for(kServerSettles);
        const std::uint64_t memory_before = bench_live::resident_kib(server);

        net::io_context io;
        bench_live::ViewerCrowd crowd(io, served.port());
        net::steady_timer timer(io);
        Sample start{};
        Sample end{};
        double least_idle = 1e9;
        double idle_before = 0.0;
        std::uint64_t memory_after = 0;
        std::size_t open_at_start = 0;
        std::vector<std::uint64_t> counted;
        const auto sample = [&] {
            return Sample{.server_cpu = bench_live::processor_seconds(server),
                          .client_cpu = bench_live::own_processor_seconds(),
                          .idle = bench_live::idle_seconds(),
                          .frames = frames_published(served.port()),
                          .when = std::chrono::steady_clock::now()};
        };
        // Each second, the machine's idle time over it.
        std::function<void()> each_second = [&] {
            timer.expires_after(1s);
            timer.async_wait([&](beast::error_code) {
                const double idle = bench_live::idle_seconds();
                least_idle = std::min(least_idle, idle - idle_before);
                idle_before = idle;
                if (std::chrono::steady_clock::now() - start.when < run.measured) {
                    return each_second();
                }
                end = sample();
                memory_after = bench_live::resident_kib(server);
                crowd.count_frames(false);
                counted = crowd.frames_counted();
                crowd.close_all();
                io.stop();
            });
        };
        crowd.open(std::vector<std::string>(run.viewers, "/view"), true, [&] {
            timer.expires_after(kViewersSettle);
            timer.async_wait([&](beast::error_code) {
                open_at_start = crowd.open_viewers();
                crowd.count_frames(true);
                start = sample();
                idle_before = start.idle;
                each_second();
            });
        });
        io.run();

        const double seconds = std::chrono::duration<double>(end.when - start.when).count();
        std::vector<double> rates;
        for (const std::uint64_t frames : counted) rates.push_back(frames / seconds);
        const double least = rates.empty() ? 0.0 : *std::min_element(rates.begin(), rates.end());
        const unsigned cores = bench_live::cores();
        const double idle_cores = (end.idle - start.idle) / seconds;
        const double client_cores = (end.client_cpu - start.client_cpu) / seconds;
        // The machine had no core to spare, or the viewers' one thread none.
        const bool client_bound =
            idle_cores < kIdleForServerBound || client_cores > kBusyClientThread;
        const bench::Goal frames_goal =
            cores >= kCoresForFramesTarget ? bench::Goal::at_least : bench::Goal::reported;
        const double viewers = static_cast<double>(std::max<std::size_t>(open_at_start, 1));
        const double memory_per_viewer =
            (static_cast<double>(memory_after) - static_cast<double>(memory_before)) / viewers;

        char title[160];
        std::snprintf(title, sizeof title,
                      "The live panel: %zu viewers of the twin panel, cruise, %.0f s, %u cores%s",
                      run.viewers, seconds, cores, client_bound ? " (CLIENT-BOUND)" : "");
        const std::vector<bench::CountFigure> figures = {
            {.label = "viewers open through the run",
             .value = static_cast<double>(counted.size()),
             .goal = bench::Goal::at_least,
             .target = static_cast<double>(run.viewers)},
            {.label = "distinct frames a second per viewer, least",
             .value = least,
             .goal = frames_goal,
             .target = kFramesTarget},
            {.label = "distinct frames a second per viewer, median",
             .value = median(rates),
             .goal = frames_goal,
             .target = kFramesTarget},
            {.label = "frames the server drew a second",
             .value = (end.frames - start.frames) / seconds},
            {.label = "server processor time (user + system), cores",
             .value = (end.server_cpu - start.server_cpu) / seconds,
             .goal = bench::Goal::at_most,
             .target = kServerCoresTarget},
            {.label = "server memory per viewer beyond socket buffers, KiB",
             .value = memory_per_viewer,
             .goal = bench::Goal::at_most,
             .target = kMemoryPerViewerTarget},
            {.label = "server resident memory before the viewers, KiB",
             .value = static_cast<double>(memory_before)},
            {.label = "server resident memory with them, KiB",
             .value = static_cast<double>(memory_after)},
            {.label = "viewers' processor time (this program, one thread), cores",
             .value = client_cores},
            {.label = "the machine's cores", .value = static_cast<double>(cores)},
            {.label = "the machine's idle time, cores (mean)", .value = idle_cores},
            {.label = "the machine's idle time, cores (least second)", .value = least_idle},
        };
        bench::print_count_table(title, figures);
        std::printf("%s\n", client_bound
                                ? "client-bound: the machine's idle time fell below one core, or "
                                  "the viewers' thread had none to spare, so the figures are the "
                                  "machine's or the viewers', not the server's"
                                : "not client-bound: the machine, and the viewers' thread, had "
                                  "time to spare");
        if (crowd.failed() > 0) std::printf("%zu viewers could not open\n", crowd.failed());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "live_viewers_benchmark: %s\n", error.what());
        return 1;
    }
    return 0;
}
