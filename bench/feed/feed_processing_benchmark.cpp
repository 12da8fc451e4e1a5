// What a flight feed's packet costs the panel's processor against what a
// tick costs it. A packet: the line read into numbers (read_packet) and
// converted through the shipped mapping into settings (read_values), for
// each packet of the shipped flight in turn. A tick: PanelRun::tick on the
// twin panel with the feed attached, taking the next packet of the flight
// every tick, and the frame drawn after it (Panel::frame), as the live
// panel's simulation does 18 times a second. The packets come at 20 a
// second, so the feed's share of the processor is this ratio times 20/18.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/native_modules.h"
#include "bench/support/ratio_table.h"
#include "host/host_error.h"
#include "host/panels/panel.h"
#include "host/variables/variable_store.h"
#include "tests/support/deliverables.h"
#include "tools/feed/feed_mapping.h"
#include "tools/feed/feed_packet.h"
#include "tools/feed/feed_recording.h"
#include "tools/feed/flight_feed.h"
#include "tools/feed/generic_protocol.h"
#include "tools/run/panel_opening.h"
#include "tools/run/panel_run.h"

namespace {

// A packet costs at most a twentieth of a tick: at 20 packets a second
// the feed takes at most about 5.6 % of what the ticks take.
constexpr double kPacketShareOfTick = 0.05;

const std::string kFlightGear = FLIGHTGEAR_DIR;

struct Flight {
    feed::GenericProtocol protocol;
    feed::FeedMapping mapping;
    std::vector<std::string> packets;  // as they arrived, with their line separator
};

const Flight& flight() {
    static const Flight flight = [] {
        Flight made;
        made.protocol = feed::read_generic_protocol(kFlightGear + "/Protocol/twin_panel.xml");
        made.mapping = feed::read_feed_mapping(kFlightGear + "/twin_panel.map", made.protocol);
        feed::RecordingReader recording(kFlightGear + "/flight.fgrec", made.protocol);
        for (feed::RecordedPacket packet; recording.next(packet);) {
            made.packets.push_back(std::string(packet.text) + "\n");
        }
        return made;
    }();
    return flight;
}

// The flight's packets one a tick, round and round.
class FlightPackets : public feed::PacketSource {
  public:
    std::optional<std::vector<double>> advance(double) override {
        const Flight& recorded = flight();
        const std::string& packet = recorded.packets[next_++ % recorded.packets.size()];
        feed::PacketProblem problem{};
        return feed::read_packet(packet, recorded.protocol, problem);
    }
    feed::FeedStatus status() const override { return {}; }

  private:
    std::size_t next_ = 0;
};

void PacketReadAndMapped(benchmark::State& state) {
    const Flight& recorded = flight();
    host::variables().reset();
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& packet = recorded.packets[next++ % recorded.packets.size()];
        feed::PacketProblem problem{};
        const auto values = feed::read_packet(packet, recorded.protocol, problem);
        if (!values) {
            state.SkipWithError("a packet of the shipped flight was refused");
            return;
        }
        feed::FeedReading reading = feed::read_values(recorded.mapping, *values, host::variables());
        benchmark::DoNotOptimize(reading.settings.data());
    }
}
BENCHMARK(PacketReadAndMapped);

void TickAndFrame(benchmark::State& state) {
    host::variables().reset();
    const std::string modules =
        std::filesystem::path(gauge_tests::module_path("tachometer")).parent_path().string();
    const std::unique_ptr<host::Panel> panel =
        run::open_panel(run::PanelChoice{.config = bench::twin_panel_config(),
                                         .modules = {},
                                         .window = 0,
                                         .module_folder = modules});
    panel->start();
    run::PanelRun running(*panel);
    FlightPackets packets;
    feed::FlightFeed feed(flight().mapping, packets);
    running.attach_feed(feed, feed::kFlightGear, flight().mapping.tokens());
    panel->frame(host::Lighting::day);
    for (auto _ : state) {
        running.tick();
        benchmark::DoNotOptimize(panel->frame(host::Lighting::day).data());
    }
    running.detach_feed();
}
BENCHMARK(TickAndFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const std::vector<bench::Figure> figures = {
        {.label = "a packet read and mapped / a tick of the twin panel and its frame",
         .numerator = "PacketReadAndMapped",
         .denominator = "TickAndFrame",
         .goal = bench::Goal::at_most,
         .target = kPacketShareOfTick},
    };
    try {
        const bench::Timings timings = bench::run_benchmarks(argc, argv);
        bench::print_ratio_table(
            "A flight feed's packet against a tick (the shipped flight's packets, one a tick)",
            figures, timings);
    } catch (const host::Error& error) {
        std::fprintf(stderr, "feed_processing_benchmark: %s\n", error.what());
        return 1;
    }
    return 0;
}
