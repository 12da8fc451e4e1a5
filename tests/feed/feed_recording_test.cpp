// Recordings and their replay: a recording written as packets arrive reads
// back as it was written, stops whole at its cap, and refuses a file of
// another protocol; one cut short or edited by hand has its bad lines
// skipped and counted; replayed into a running panel, each packet's values
// are held until the next, the newest of a tick's wins, and looping starts
// again from the first packet.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/host_error.h"
#include "host/panels/panel.h"
#include "host/variables/variable_catalogue.h"
#include "host/variables/variable_store.h"
#include "tools/feed/feed_recording.h"
#include "tools/feed/flight_feed.h"
#include "tools/feed/recording_replay.h"
#include "tools/run/panel_run.h"

namespace {

namespace fs = std::filesystem;

const std::string kProtocol = R"(<PropertyList><generic><output>
  <line_separator>newline</line_separator><var_separator>,</var_separator>
  <chunk><name>rpm</name><type>float</type><format>%.1f</format></chunk>
  <chunk><name>bearing</name><type>float</type><format>%.2f</format></chunk>
</output></generic></PropertyList>)";

class Recordings : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/feed-recording-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        host::variables().reset();
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string write(const std::string& name, const std::string& text) const {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    static std::string read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    fs::path folder;
    feed::GenericProtocol protocol = feed::parse_generic_protocol(kProtocol, "small");
};

TEST_F(Recordings, AWrittenRecordingReadsBackAndStopsWholeAtItsCap) {
    const std::string path = (folder / "flight.fgrec").string();
    {
        feed::RecordingWriter writer(path, protocol, 100);
        EXPECT_TRUE(writer.add(0.0, "1000.0,10.00"));
        EXPECT_TRUE(writer.add(0.05, "1100.0,20.00"));
        EXPECT_FALSE(writer.add(0.1, "1200.0,30.00"));  // would pass 100 bytes
        EXPECT_TRUE(writer.full());
        EXPECT_EQ(writer.packets(), 2u);
        EXPECT_TRUE(writer.close());
    }
    EXPECT_EQ(read(path),
              "gaugeview feed recording 1\nfields rpm,bearing\n"
              "0.000000 1000.0,10.00\n0.050000 1100.0,20.00\n");
    feed::RecordingReader reader(path, protocol);
    feed::RecordedPacket packet;
    ASSERT_TRUE(reader.next(packet));
    EXPECT_EQ(packet.text, "1000.0,10.00");
    ASSERT_TRUE(reader.next(packet));
    EXPECT_EQ(packet.seconds, 0.05);
    EXPECT_FALSE(reader.next(packet));
    EXPECT_EQ(feed::recording_length(path, protocol), 0.05);

    // Never through a symbolic link, never into anything but a file.
    fs::create_symlink(folder / "elsewhere", folder / "link");
    EXPECT_THROW(feed::RecordingWriter((folder / "link").string(), protocol, 1000), host::Error);
    EXPECT_FALSE(fs::exists(folder / "elsewhere"));
    EXPECT_THROW(feed::RecordingWriter(folder.string(), protocol, 1000), host::Error);
}

TEST_F(Recordings, OneOfAnotherProtocolIsRefusedWhole) {
    const std::string other =
        write("other.fgrec", "gaugeview feed recording 1\nfields rpm,heading\n");
    EXPECT_THROW(feed::RecordingReader(other, protocol), host::Error);
    const std::string not_one = write("notes.txt", "my notes\n");
    EXPECT_THROW(feed::RecordingReader(not_one, protocol), host::Error);
}

TEST_F(Recordings, BadLinesAreSkippedAndCounted) {
    const std::string path = write("edited.fgrec",
                                   "gaugeview feed recording 1\nfields rpm,bearing\n"
                                   "0.0 1000.0,10.00\n"
                                   "garbage\n"
                                   "0.1 1100.0,nan\n"     // a packet line, refused as a packet
                                   "0.05 1200.0,30.00\n"  // the time goes back
                                   "x 1300.0,40.00\n"
                                   "0.2 1400.0,50.00\n"
                                   "0.3 1500.0,6");  // cut short, still a packet
    feed::RecordingReplay replay(path, protocol, false);
    EXPECT_EQ(replay.length(), 0.3);
    int taken = 0;
    for (int tick = 0; tick < 10; ++tick) taken += replay.advance(0.05) ? 1 : 0;
    const feed::FeedStatus status = replay.status();
    EXPECT_EQ(status.counts.packets, 3u);
    EXPECT_EQ(status.counts.bad_lines, 3u);
    EXPECT_EQ(status.counts.refused[static_cast<std::size_t>(feed::PacketProblem::not_finite)], 1u);
    EXPECT_EQ(taken, 3);
    EXPECT_TRUE(status.ended);
}

TEST_F(Recordings, AReplayedFlightHoldsEachPacketUntilTheNext) {
    const std::string path = write("turn.fgrec",
                                   "gaugeview feed recording 1\nfields rpm,bearing\n"
                                   "0.00 1000.0,170.00\n"
                                   "0.01 1050.0,175.00\n"  // superseded within the first tick
                                   "0.50 2000.0,-170.00\n"
                                   "1.00 2500.0,-160.00\n");
    host::Panel panel({"rmi", "tachometer"}, GAUGE_MODULE_FOLDER);
    panel.start();
    run::PanelRun run(panel);
    const feed::FeedMapping mapping =
        feed::parse_feed_mapping("engine1_rpm = rpm rpm\nbearing1 = bearing deg\n", "m", protocol);
    feed::RecordingReplay replay(path, protocol, true);
    feed::FlightFeed flight(mapping, replay);
    run.attach_feed(flight, feed::kFlightGear, mapping.tokens());
    const auto rpm = [] {
        return host::variables().value(host::find_variable("engine1_rpm")->token);
    };
    const auto bearing = [] {
        return host::variables().value(host::find_variable("bearing1")->token);
    };

    run.tick();  // 1/18 s: both first packets due, the newest applied
    EXPECT_EQ(rpm(), 1050.0);
    EXPECT_EQ(bearing(), 175.0);
    EXPECT_EQ(replay.status().counts.superseded, 1u);
    for (int i = 0; i < 7; ++i) run.tick();  // 8/18 s: held, no sweep toward the next
    EXPECT_EQ(rpm(), 1050.0);
    run.tick();  // 9/18 s = 0.5 s
    EXPECT_EQ(rpm(), 2000.0);
    EXPECT_EQ(bearing(), -170.0);
    for (int i = 0; i < 9; ++i) run.tick();  // 1.0 s
    EXPECT_EQ(rpm(), 2500.0);
    run.tick();  // past the end: looping, the first packets again
    EXPECT_EQ(rpm(), 1050.0);
    EXPECT_EQ(run.set(host::find_variable("engine1_rpm")->token, 10.0),
              "engine1_rpm comes from FlightGear while its feed runs");
}

}  // namespace
