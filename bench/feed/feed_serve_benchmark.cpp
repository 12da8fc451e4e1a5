// The live panel fed over UDP, gaugeview serve in a process of its own on
// the twin panel with the shipped mapping:
//
// - a packet's arrival to the changed pixels on the page: a page's view
//   socket (acknowledging every frame at once, as a page that keeps up
//   does) paints the frames it is sent; the time from a packet's sendto
//   until the painted radio magnetic indicator shows the packet's double
//   bar (its box exactly as it shows after the panel has settled on that
//   packet), against one tick and one page frame. The packets differ only
//   in the VOR's bearing, which moves the double bar alone, a pointer with
//   no speed limit, alternately between two bearings, sent at random
//   moments so that they fall anywhere in a tick;
// - a flood: a sender process sends 10^5 packets a second for 10 s; the
//   server's counters (/stats.json: ticks, feed_packets, feed_superseded)
//   before and after, and its resident memory while the flood lasts.
//
// Prints what it measured and a table of the figures against their targets.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/live/process_figures.h"
#include "bench/support/native_modules.h"
#include "bench/support/ratio_table.h"
#include "host/bitmaps/canvas.h"
#include "host/host_error.h"
#include "tests/live/live_client.h"
#include "tests/live/served_feed.h"
#include "tests/support/deliverables.h"
#include "tools/feed/feed_recording.h"
#include "tools/feed/generic_protocol.h"
#include "tools/live/view_encoding.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr double kTickMs = 1000.0 / 18;
constexpr double kPageFrameMs = 1000.0 / 60;
constexpr int kRounds = 60;
// Between rounds, a wait of at least this plus up to a tick more.
constexpr auto kRoundGap = 150ms;
// The panel has settled once no frame has come for this long.
constexpr auto kQuiet = 600ms;
constexpr auto kFrameWait = 2s;
// The double bar's two bearings from the nose.
constexpr double kBearings[2] = {40.0, 160.0};

constexpr double kFloodPerSecond = 1e5;
constexpr double kFloodSeconds = 10.0;
constexpr auto kFloodSlot = 1ms;
constexpr int kFloodVariants = 2000;  // packets of as many rpm, sent in turn
constexpr auto kMemorySampling = 200ms;
constexpr double kTicksPerSecondUnderFlood = 17.0;
constexpr double kMemoryGrowthMiB = 8.0;

const std::string kFlightGear = FLIGHTGEAR_DIR;

// A packet of the shipped flight, with fields set to other values.
class PacketMaker {
  public:
    PacketMaker()
        : protocol_(feed::read_generic_protocol(kFlightGear + "/Protocol/twin_panel.xml")) {
        feed::RecordingReader recording(kFlightGear + "/flight.fgrec", protocol_);
        feed::RecordedPacket packet;
        if (!recording.next(packet)) throw std::runtime_error("the shipped flight is empty");
        std::string text(packet.text);
        for (std::size_t at = 0;;) {
            const std::size_t end = text.find(protocol_.field_separator, at);
            fields_.push_back(text.substr(at, end == std::string::npos ? end : end - at));
            if (end == std::string::npos) break;
            at = end + protocol_.field_separator.size();
        }
    }

    double field(const std::string& name) const { return std::stod(fields_.at(index(name))); }

    std::string with(const std::vector<std::pair<std::string, double>>& changes) const {
        std::vector<std::string> fields = fields_;
        for (const auto& [name, value] : changes) {
            char text[32];
            std::snprintf(text, sizeof(text), "%.2f", value);
            fields.at(index(name)) = text;
        }
        std::string packet;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) packet += protocol_.field_separator;
            packet += fields[i];
        }
        return packet + protocol_.line_separator;
    }

  private:
    std::size_t index(const std::string& name) const {
        const int found = protocol_.field_index(name);
        if (found < 0) throw std::runtime_error("the protocol has no field " + name);
        return static_cast<std::size_t>(found);
    }

    feed::GenericProtocol protocol_;
    std::vector<std::string> fields_;
};

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

std::vector<host::Pixel> pixels_in(const host::Canvas& canvas, const Box& box) {
    std::vector<host::Pixel> pixels;
    pixels.reserve(static_cast<std::size_t>(box.width) * box.height);
    for (int y = box.y; y < box.y + box.height; ++y) {
        const auto row = canvas.pixels.begin() + static_cast<std::ptrdiff_t>(y) * canvas.width;
        pixels.insert(pixels.end(), row + box.x, row + box.x + box.width);
    }
    return pixels;
}

// A page's view socket: paints every frame it is sent and acknowledges it.
class PaintingPage {
  public:
    explicit PaintingPage(unsigned short port) : view_(port, "/view") {
        if (!take(kFrameWait)) throw std::runtime_error("no first frame on the view socket");
    }

    // The next frame message, painted and acknowledged; false when none came.
    bool take(std::chrono::milliseconds within) {
        const auto deadline = Clock::now() + within;
        while (Clock::now() < deadline) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            const std::optional<live_test::Message> message = view_.read(std::max(left, 1ms));
            if (!message) return false;
            if (!message->binary) continue;
            const auto frame = live::decode_frame(std::span<const std::uint8_t>(
                reinterpret_cast<const std::uint8_t*>(message->data.data()), message->data.size()));
            if (!frame) throw std::runtime_error("a frame message that does not read");
            if (canvas_.width != frame->width || canvas_.height != frame->height) {
                canvas_ = host::Canvas(frame->width, frame->height);
            }
            live::apply_frame(*frame, canvas_);
            view_.send_text(R"({"type":"ack","frame":)" + std::to_string(frame->frame_number) +
                            "}");
            return true;
        }
        return false;
    }

    // Paints frames until none comes for `quiet`.
    void settle(std::chrono::milliseconds quiet) {
        while (take(quiet)) {
        }
    }

    const host::Canvas& canvas() const { return canvas_; }

  private:
    live_test::Socket view_;
    host::Canvas canvas_;
};

Box gauge_box(unsigned short port, const std::string& module) {
    const json panel = json::parse(live_test::http_get(port, "/panel.json").body);
    for (const json& gauge : panel["gauges"]) {
        if (gauge["module"] == module) {
            return Box{gauge["x"], gauge["y"], gauge["width"], gauge["height"]};
        }
    }
    throw std::runtime_error("the panel has no " + module);
}

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// (a) Packet to changed pixels, every round's time in ms, sorted.
std::vector<double> packet_to_pixels(const live_test::ServedFeed& served,
                                     const PacketMaker& maker) {
    live_test::PacketSender sender(served.feed_port());
    PaintingPage page(served.page_port());
    const Box rmi = gauge_box(served.page_port(), "rmi");
    const double heading = maker.field("heading_true_deg");
    std::string packets[2];
    std::vector<host::Pixel> shown[2];
    for (int i = 0; i < 2; ++i) {
        packets[i] = maker.with({{"vor1_bearing_deg", heading + kBearings[i]}});
        sender.send(packets[i]);
        page.settle(kQuiet);
        shown[i] = pixels_in(page.canvas(), rmi);
    }
    if (shown[0] == shown[1]) throw std::runtime_error("the double bar's bearings look the same");

    std::mt19937 random(18);
    std::uniform_int_distribution<int> phase(0, static_cast<int>(kTickMs));
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        const int wanted = round % 2;  // the panel shows the other
        std::this_thread::sleep_for(kRoundGap + std::chrono::milliseconds(phase(random)));
        const Clock::time_point sent = Clock::now();
        sender.send(packets[wanted]);
        std::optional<double> took;
        while (!took) {
            if (!page.take(kFrameWait)) throw std::runtime_error("no frame followed a packet");
            if (pixels_in(page.canvas(), rmi) == shown[wanted])
                took = milliseconds(Clock::now() - sent);
        }
        times.push_back(*took);
        page.settle(kQuiet / 4);
    }
    std::sort(times.begin(), times.end());
    return times;
}

json stats(unsigned short port) {
    return json::parse(live_test::http_get(port, "/stats.json").body);
}

double resident_mib(pid_t pid) {
    return static_cast<double>(bench_live::resident_kib(pid)) / 1024.0;
}

// The sender process: 10^5 packets a second for 10 s, in slots of 1 ms;
// writes how many the system took to `report`, and exits.
[[noreturn]] void flood(unsigned short port, const std::vector<std::string>& packets, int report) {
    live_test::PacketSender sender(port);
    const auto per_slot = static_cast<std::size_t>(
        kFloodPerSecond * std::chrono::duration<double>(kFloodSlot).count());
    const Clock::time_point start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(kFloodSeconds));
    std::uint64_t sent = 0;
    std::size_t next = 0;
    for (Clock::time_point slot = start; slot < end; slot += kFloodSlot) {
        std::this_thread::sleep_until(slot);
        for (std::size_t i = 0; i < per_slot; ++i) {
            if (sender.send(packets[next++ % packets.size()])) ++sent;
        }
    }
    const ssize_t written = ::write(report, &sent, sizeof(sent));
    ::_exit(written == sizeof(sent) ? 0 : 1);
}

struct FloodFigures {
    double seconds = 0.0;
    std::uint64_t sent = 0;
    double ticks = 0.0, packets = 0.0, superseded = 0.0, applied = 0.0, refused = 0.0;
    double memory_before = 0.0, memory_most = 0.0, memory_after = 0.0;
};

FloodFigures flooded(const live_test::ServedFeed& served, const PacketMaker& maker) {
    std::vector<std::string> packets;
    for (int i = 0; i < kFloodVariants; ++i) {
        packets.push_back(maker.with({{"eng1_rpm", 1000.0 + i}}));
    }
    FloodFigures figures;
    figures.memory_before = resident_mib(served.pid());
    const json before = stats(served.page_port());
    const Clock::time_point start = Clock::now();
    int report[2];
    if (::pipe(report) != 0) throw std::runtime_error("pipe");
    const pid_t sender = ::fork();
    if (sender < 0) throw std::runtime_error("fork");
    if (sender == 0) {
        ::close(report[0]);
        flood(served.feed_port(), packets, report[1]);
    }
    ::close(report[1]);
    figures.memory_most = figures.memory_before;
    int status = 0;
    while (::waitpid(sender, &status, WNOHANG) == 0) {
        std::this_thread::sleep_for(kMemorySampling);
        figures.memory_most = std::max(figures.memory_most, resident_mib(served.pid()));
    }
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const json after = stats(served.page_port());
    if (::read(report[0], &figures.sent, sizeof(figures.sent)) != sizeof(figures.sent)) {
        figures.sent = 0;
    }
    ::close(report[0]);
    const auto delta = [&](const char* name) {
        return after[name].get<double>() - before[name].get<double>();
    };
    figures.ticks = delta("ticks");
    figures.packets = delta("feed_packets");
    figures.superseded = delta("feed_superseded");
    figures.applied = delta("feed_applied");
    figures.refused = delta("feed_refused");
    figures.memory_after = resident_mib(served.pid());
    return figures;
}

}  // namespace

int main() {
    try {
        const std::string modules =
            std::filesystem::path(gauge_tests::module_path("rmi")).parent_path().string();
        const PacketMaker maker;
        const live_test::ServedFeed served(GAUGEVIEW, bench::twin_panel_config(), modules);
        if (served.page_port() == 0 || served.feed_port() == 0) {
            throw std::runtime_error("gaugeview serve did not say where it listens");
        }
        const std::vector<double> times = packet_to_pixels(served, maker);
        const double bound = kTickMs + kPageFrameMs;
        const double median = times[times.size() / 2];
        const double slowest = times.back();
        std::printf(
            "packets to the RMI's double bar on a painting page, %zu: median %.1f ms, slowest "
            "%.1f ms, fastest %.1f ms; one tick and one page frame %.1f ms\n",
            times.size(), median, slowest, times.front(), bound);

        const FloodFigures flood = flooded(served, maker);
        std::printf(
            "flood of %.0f packets a second for %.0f s: %llu sent in %.1f s; the server took "
            "%.0f (%.0f applied, %.0f superseded, %.0f refused), the rest dropped by the system "
            "at the socket's buffer; %.0f ticks (%.2f a second); resident memory %.1f MiB before, "
            "at most %.1f MiB during, %.1f MiB after\n",
            kFloodPerSecond, kFloodSeconds, static_cast<unsigned long long>(flood.sent),
            flood.seconds, flood.packets, flood.applied, flood.superseded, flood.refused,
            flood.ticks, flood.ticks / flood.seconds, flood.memory_before, flood.memory_most,
            flood.memory_after);

        bench::print_count_table(
            "The live panel fed over UDP (gaugeview serve in its own process)",
            {
                {.label = "packet to changed pixels, median / one tick and one page frame",
                 .value = median / bound,
                 .goal = bench::Goal::at_most,
                 .target = 1.0},
                {.label = "packet to changed pixels, slowest / one tick and one page frame",
                 .value = slowest / bound},
                // Packets fall anywhere in a tick: half of them wait less
                // than half a tick for it, so the median stays under a tick
                // unless something holds the frames back (as Nagle's
                // algorithm did, 40 ms, before the server set TCP_NODELAY).
                {.label = "packet to changed pixels, median / one tick",
                 .value = median / kTickMs,
                 .goal = bench::Goal::at_most,
                 .target = 1.0},
                {.label = "ticks a second under 10^5 packets a second",
                 .value = flood.ticks / flood.seconds,
                 .goal = bench::Goal::at_least,
                 .target = kTicksPerSecondUnderFlood},
                {.label = "packets sent in the flood", .value = static_cast<double>(flood.sent)},
                {.label = "packets taken by the server", .value = flood.packets},
                {.label = "packets taken but superseded before a tick", .value = flood.superseded},
                {.label = "server's resident memory growth in the flood (MiB)",
                 .value = flood.memory_most - flood.memory_before,
                 .goal = bench::Goal::at_most,
                 .target = kMemoryGrowthMiB},
            });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "feed_serve_benchmark: %s\n", error.what());
        return 1;
    }
    return 0;
}
