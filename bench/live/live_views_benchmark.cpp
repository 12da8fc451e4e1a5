// What the live panel's views cost the server: the server and simulation
// on the twin-engine panel playing the cruise scenario in a loop, with 100
// screens that keep up (each frame acknowledged as it comes). Once all 100
// show the panel alone; once the panel and sixteen views of one gauge each
// are shown at once, the 100 screens spread over them. The figure is the
// server's processor time over the same stretch of time, the second against
// the first: each view is drawn once a frame, however many screens show it,
// so the cost grows with the views and not with the screens. The screens
// run in a process of their own, so this process's time is the server's.
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/live/process_figures.h"
#include "bench/live/viewer_crowd.h"
#include "bench/support/native_modules.h"
#include "bench/support/ratio_table.h"
#include "tests/live/running_server.h"
#include "tests/support/deliverables.h"
#include "tools/run/panel_opening.h"

namespace {

using namespace std::chrono_literals;

constexpr int kScreens = 100;
constexpr auto kSettle = 4s;  // the views drawn whole once, the scenario under way
constexpr auto kMeasured = 12s;
constexpr double kTarget = 3.0;
// Room for the screens and the counters' requests.
constexpr std::size_t kConnections = 2 * kScreens;
// The one-gauge views: every gauge of the twin panel at the size of a
// small screen, and two of them again at a larger one: sixteen.
constexpr int kSmallScreen = 480;
constexpr int kLargeScreen = 720;
const char* const kGauges[] = {
    "rmi",        "radio_compass",     "pdi",        "cabin_sound",  "suction",
    "tachometer", "manifold_pressure", "oil_temp",   "oil_pressure", "cht",
    "fuel_gauge", "deicer_pressure",   "cowl_flaps", "prop_check"};
const char* const kLargeGauges[] = {"tachometer", "fuel_gauge"};

// The screens, in a child process: a crowd of view sockets on one thread
// that open once the port comes down the pipe, a few at a time, and close
// when the pipe does; how many opened comes back up.
class ScreensElsewhere {
  public:
    explicit ScreensElsewhere(const std::vector<std::string>& paths) {
        int down[2], up[2];
        if (pipe(down) != 0 || pipe(up) != 0) throw std::runtime_error("no pipe");
        child_ = fork();
        if (child_ == 0) {
            close(down[1]);
            close(up[0]);
            unsigned short port = 0;
            if (read(down[0], &port, sizeof(port)) != sizeof(port)) _exit(1);
            boost::asio::io_context io;
            bench_live::ViewerCrowd screens(io, port);
            screens.open(paths, false, [&] {
                const std::uint64_t opened = screens.open_viewers();
                if (write(up[1], &opened, sizeof(opened)) != sizeof(opened)) _exit(1);
            });
            const auto guard = boost::asio::make_work_guard(io);
            std::thread serving([&] { io.run(); });
            char done = 0;
            while (read(down[0], &done, 1) > 0) {
            }
            boost::asio::post(io, [&] {
                screens.close_all();
                io.stop();
            });
            serving.join();
            _exit(0);
        }
        close(down[0]);
        close(up[1]);
        down_ = down[1];
        up_ = up[0];
    }
    // Opens them; how many opened.
    std::uint64_t open(unsigned short port) {
        if (write(down_, &port, sizeof(port)) != sizeof(port)) throw std::runtime_error("no child");
        std::uint64_t opened = 0;
        if (read(up_, &opened, sizeof(opened)) != sizeof(opened)) {
            throw std::runtime_error("the screens' process ended");
        }
        return opened;
    }
    void close_all() {
        close(down_);
        close(up_);
        int status = 0;
        waitpid(child_, &status, 0);
    }

  private:
    pid_t child_ = 0;
    int down_ = -1, up_ = -1;
};

struct Run {
    std::uint64_t screens;  // that opened
    double cpu_share;       // of one processor
    double frames_taken;
    std::uint64_t views_drawn;
    std::uint64_t encodings;
    std::uint64_t messages;
};

// The server with its screens on these views, measured over the same time.
Run measure(const std::vector<std::string>& paths) {
    ScreensElsewhere screens(paths);  // before any thread of this process
    const std::string modules =
        std::filesystem::path(gauge_tests::module_path("fuel_gauge")).parent_path().string();
    live::SimulationOptions cruise{.night = false, .scenario = {}, .play = true, .loop = true};
    std::optional<live_test::RunningServer> server;
    {
        // The scenario read against the panel the server runs.
        live_test::RunningServer probe(bench::twin_panel_config(), modules);
        cruise.scenario = run::load_scenario("cruise", probe.simulation().facts());
    }
    server.emplace(bench::twin_panel_config(), modules, std::move(cruise), kConnections);
    const std::uint64_t opened = screens.open(server->port());
    std::this_thread::sleep_for(kSettle);
    const live::LiveStats& stats = server->stats();
    const double cpu_before = bench_live::own_processor_seconds();
    const std::uint64_t encodings_before = stats.frame_encodings.load();
    const std::uint64_t messages_before = stats.frame_messages.load();
    const auto started = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kMeasured);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    Run run{.screens = opened,
            .cpu_share = (bench_live::own_processor_seconds() - cpu_before) / seconds,
            .frames_taken =
                static_cast<double>(stats.frame_messages.load() - messages_before) / seconds,
            .views_drawn = stats.views_drawn.load(),
            .encodings = stats.frame_encodings.load() - encodings_before,
            .messages = stats.frame_messages.load() - messages_before};
    screens.close_all();
    return run;
}

std::string one_gauge(const char* gauge, int side) {
    return "/view?gauges=" + std::string(gauge) + "&width=" + std::to_string(side) +
           "&height=" + std::to_string(side);
}

}  // namespace

int main() {
    std::vector<std::string> views;
    for (const char* gauge : kGauges) views.push_back(one_gauge(gauge, kSmallScreen));
    for (const char* gauge : kLargeGauges) views.push_back(one_gauge(gauge, kLargeScreen));
    views.push_back("/view");  // the panel itself
    std::vector<std::string> spread, panel_alone(kScreens, "/view");
    for (int i = 0; i < kScreens; ++i) spread.push_back(views[i % views.size()]);

    const Run alone = measure(panel_alone);
    const Run with_views = measure(spread);
    const auto said = [](const char* what, const Run& run) {
        std::printf(
            "%s, %llu of %d screens open: %.1f %% of a processor; %.0f frames a second sent, "
            "%llu frame messages made for %llu sent; %llu views drawn besides the panel\n",
            what, static_cast<unsigned long long>(run.screens), kScreens, 100.0 * run.cpu_share,
            run.frames_taken, static_cast<unsigned long long>(run.encodings),
            static_cast<unsigned long long>(run.messages),
            static_cast<unsigned long long>(run.views_drawn));
    };
    said("the panel alone", alone);
    said("the panel and 16 views of one gauge", with_views);
    // A figure beside its target, as every benchmark program prints it: a
    // miss is read in the table, and the other programs still run.
    bench::print_count_table(
        "Live panel views",
        {{.label = "server processor time, 16 one-gauge views and the panel / the panel alone "
                   "(100 screens)",
          .value = with_views.cpu_share / alone.cpu_share,
          .goal = bench::Goal::at_most,
          .target = kTarget}});
    return 0;
}
