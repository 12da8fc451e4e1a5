// A recorded FlightGear flight sent as UDP packets into `gaugeview serve
// --feed`, through the real socket: the values the panel holds follow the
// packets through the mapping, the feed's state says where they come from
// and what was refused, the page may not set what the feed holds, and once
// the last packet has been held long enough for the needles to settle, the
// page's frame is the host's own render of those values.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "host/panels/panel.h"
#include "host/panels/panel_config.h"
#include "host/panels/png_file.h"
#include "host/variables/variable_store.h"
#include "tests/live/live_client.h"
#include "tests/live/served_feed.h"
#include "tools/feed/feed_mapping.h"
#include "tools/feed/feed_packet.h"
#include "tools/feed/feed_recording.h"
#include "tools/feed/generic_protocol.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

const std::string kFlightGear = FLIGHTGEAR_DIR;
// Every this many packets of the recording is sent and followed.
constexpr int kEvery = 20;
constexpr auto kSettleLimit = 20s;
constexpr auto kFollowLimit = 5s;

// The settings of variables the panel reads that the values message does
// not hold, as "token: wanted, held; ".
std::string differences(const json& values, const std::vector<run::Setting>& settings) {
    std::string differ;
    for (const run::Setting& setting : settings) {
        const auto found = values.find(std::to_string(setting.token));
        if (found != values.end() && found->get<double>() != setting.value) {
            differ += std::to_string(setting.token) + ": " + json(setting.value).dump() + ", " +
                      found->dump() + "; ";
        }
    }
    return differ;
}

host::Canvas png_of(const std::string& bytes) {
    const auto file = std::filesystem::path(::testing::TempDir()) / "feed_snapshot.png";
    std::ofstream(file, std::ios::binary) << bytes;
    return host::read_png(file.string());
}

// Whether every setting is what the values message holds.
bool holds(const json& values, const std::vector<run::Setting>& settings) {
    return differences(values, settings).empty();
}

TEST(FeedServe, TheRecordedFlightThroughTheSocketMovesThePanel) {
    const feed::GenericProtocol protocol =
        feed::read_generic_protocol(kFlightGear + "/Protocol/twin_panel.xml");
    const feed::FeedMapping mapping =
        feed::read_feed_mapping(kFlightGear + "/twin_panel.map", protocol);
    const live_test::ServedFeed served(GAUGEVIEW, TWIN_PANEL_CONFIG, GAUGE_MODULE_FOLDER);
    ASSERT_NE(served.page_port(), 0);
    ASSERT_NE(served.feed_port(), 0);
    live_test::Socket control(served.page_port(), "/control");
    live_test::PacketSender sender(served.feed_port());

    feed::RecordingReader recording(kFlightGear + "/flight.fgrec", protocol);
    std::vector<run::Setting> expected;
    json values;
    int sent = 0;
    int index = 0;
    for (feed::RecordedPacket packet; recording.next(packet); ++index) {
        if (index % kEvery != 0) continue;
        feed::PacketProblem problem{};
        const auto fields = feed::read_packet(packet.text, protocol, problem);
        ASSERT_TRUE(fields) << packet.text;
        expected = feed::read_values(mapping, *fields, host::VariableStore()).settings;
        sender.send(std::string(packet.text) + "\n");
        ++sent;
        const auto deadline = std::chrono::steady_clock::now() + kFollowLimit;
        bool followed = false;
        while (!followed && std::chrono::steady_clock::now() < deadline) {
            const auto message = control.read_type("values", 1s);
            if (!message) continue;
            values = json::parse(*message)["values"];
            followed = holds(values, expected);
        }
        ASSERT_TRUE(followed) << "packet " << index << " (" << packet.text
                              << ") was not followed: " << differences(values, expected);
    }
    // A bad packet is refused and counted, and changes nothing.
    sender.send("1,2,3\n");
    // The page may not set what the feed holds.
    control.send_text(R"({"type":"set","variable":"engine1_rpm","value":1000,"id":4})");
    const auto refusal = control.read_type("error");
    ASSERT_TRUE(refusal);
    EXPECT_EQ(json::parse(*refusal)["error"],
              "engine1_rpm comes from FlightGear while its feed runs");

    // Settled: two snapshots a second apart the same.
    host::Canvas page;
    const auto deadline = std::chrono::steady_clock::now() + kSettleLimit;
    for (host::Canvas before; std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(1s);
        page = png_of(live_test::http_get(served.page_port(), "/snapshot.png").body);
        if (page.pixels == before.pixels) break;
        before = page;
    }
    const auto state_message = live_test::Socket(served.page_port(), "/control").read_type("state");
    ASSERT_TRUE(state_message);
    const json state = json::parse(*state_message);
    EXPECT_EQ(state["feed"]["packets"], sent);
    EXPECT_EQ(state["feed"]["refused"], 1);
    EXPECT_EQ(state["feed"]["holder"], "FlightGear");
    EXPECT_EQ(state["feed"]["source"],
              "FlightGear at 127.0.0.1:" + std::to_string(served.feed_port()));
    const json stats = json::parse(live_test::http_get(served.page_port(), "/stats.json").body);
    EXPECT_EQ(stats["feed_refused"], 1);

    // The host's own render of the values held.
    host::variables().reset();
    const host::PanelConfig config = host::read_panel_config(TWIN_PANEL_CONFIG);
    host::Panel panel(config.windows.front(), TWIN_PANEL_CONFIG, GAUGE_MODULE_FOLDER);
    for (const auto& [token, value] : values.items()) {
        host::variables().set(static_cast<std::uint32_t>(std::stoul(token)), value.get<double>());
    }
    panel.start();
    panel.settle();
    panel.frame(state["night"].get<bool>() ? host::Lighting::night : host::Lighting::day);
    host::Canvas rendered = panel.canvas();
    ASSERT_EQ(page.width, rendered.width);
    ASSERT_EQ(page.height, rendered.height);
    EXPECT_TRUE(page.pixels == rendered.pixels) << "the page's frame is not the host's render";
}

// What serve keeps with --feed-record: the packets it took, as they came,
// timed from the first; a refused one is not kept.
TEST(FeedServe, ARecordingKeepsThePacketsTakenTimedFromTheFirst) {
    const feed::GenericProtocol protocol =
        feed::read_generic_protocol(kFlightGear + "/Protocol/twin_panel.xml");
    const auto recording_path = std::filesystem::path(::testing::TempDir()) / "kept.fgrec";
    std::filesystem::remove(recording_path);
    live_test::ServedFeed served(GAUGEVIEW, TWIN_PANEL_CONFIG, GAUGE_MODULE_FOLDER,
                                 {"--feed-record", recording_path.string()});
    ASSERT_NE(served.feed_port(), 0);
    std::vector<std::string> sent;
    {
        feed::RecordingReader flight(kFlightGear + "/flight.fgrec", protocol);
        feed::RecordedPacket packet;
        for (int i = 0; i < 3 && flight.next(packet); ++i) sent.emplace_back(packet.text);
    }
    // A while after serve listens, a packet every 0.2 s, a bad one after each.
    std::this_thread::sleep_for(500ms);
    live_test::PacketSender sender(served.feed_port());
    for (const std::string& packet : sent) {
        sender.send(packet + "\n");
        sender.send("1,2,3\n");
        std::this_thread::sleep_for(200ms);
    }
    served.stop();

    feed::RecordingReader kept(recording_path.string(), protocol);
    std::vector<double> times;
    for (feed::RecordedPacket packet; kept.next(packet);) {
        ASSERT_LT(times.size(), sent.size());
        EXPECT_EQ(packet.text, sent[times.size()]);
        times.push_back(packet.seconds);
    }
    ASSERT_EQ(times.size(), sent.size());
    EXPECT_EQ(times[0], 0.0);
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GT(times[i] - times[i - 1], 0.1) << "packet " << i;
        EXPECT_LT(times[i] - times[i - 1], 1.0) << "packet " << i;
    }
    EXPECT_EQ(kept.bad_lines(), 0u);
}

}  // namespace
