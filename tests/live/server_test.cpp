// The live panel's server and simulation on the twin-engine panel, through
// real sockets on the loopback address: bad and hostile messages answered
// and changing nothing, the page's own origin and host only, frames paced by
// acknowledgements and adding up to the host's own frame, and connections
// opened and dropped, or never read, without the server's memory growing.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "host/panels/png_file.h"
#include "tests/live/live_client.h"
#include "tests/live/running_server.h"
#include "tools/live/view_encoding.h"

namespace {

using live_test::Socket;
using nlohmann::json;
using namespace std::chrono_literals;

class LiveServer : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        running = new live_test::RunningServer(TWIN_PANEL_CONFIG, GAUGE_MODULE_FOLDER);
    }

    static void TearDownTestSuite() {
        delete running;
        running = nullptr;
    }

    static unsigned short port() { return running->port(); }
    static live::LiveStats& stats() { return running->stats(); }

    // The frame the server holds now, as the host drew it.
    static host::Canvas snapshot(const std::string& query = "") {
        const live_test::HttpAnswer answer = live_test::http_get(port(), "/snapshot.png" + query);
        EXPECT_EQ(answer.status, 200) << answer.body;
        const std::filesystem::path file =
            std::filesystem::path(::testing::TempDir()) / "live_snapshot.png";
        std::ofstream(file, std::ios::binary) << answer.body;
        return host::read_png(file.string());
    }

    // The values the host holds, less its own count of ticks.
    static json held_values() {
        Socket control(port(), "/control");
        const auto values = control.read_type("values");
        EXPECT_TRUE(values);
        json held = json::parse(*values)["values"];
        held.erase("1");
        return held;
    }

    static std::uint64_t heap_in_use() { return mallinfo2().uordblks; }

    static live_test::RunningServer* running;
};

live_test::RunningServer* LiveServer::running = nullptr;

struct Hostile {
    const char* socket;
    std::string message;
    bool binary;
    std::string error;
};

TEST_F(LiveServer, BadAndHostileMessagesAreAnsweredAndChangeNothing) {
    const json values_before = held_values();
    const host::Canvas frame_before = snapshot();
    const std::vector<Hostile> cases = {
        {"/control", "not json at all", false, "not JSON"},
        {"/control", R"({"type":"set","variable":"engine1_rpm","value":-5,"id":3})", false,
         "outside the range of engine1_rpm"},
        {"/control", R"({"type":"set","variable":"ticks","value":5})", false, "kept by the host"},
        {"/control", R"({"type":"set","variable":"heading","value":1e400})", false, "not JSON"},
        {"/control", R"({"type":"click","x":1185,"y":0})", false, "outside the panel (1185 x 420)"},
        {"/control", R"({"type":"click","x":100,"y":-3})", false, "outside the panel"},
        {"/control", R"({"type":"lighting","night":1})", false, "night must be true or false"},
        {"/control",
         R"({"type":"scenario","action":"load","name":"x","text":"t=0 click rmi 999,1"})", false,
         "lies outside the face of rmi"},
        {"/control", "{\"type\":\"reset\",\"pad\":\"" + std::string(200000, 'x') + "\"}", false,
         "message larger than"},
        {"/control", std::string(1000, '['), false, "not JSON"},
        {"/control", std::string("\x00\x01\x02", 3), true, "messages are JSON text"},
        {"/view", R"({"type":"ack","frame":999999})", false, "is not awaiting an ack"},
        {"/view", R"({"type":"set","variable":"suction","value":1})", false,
         "the view socket takes only ack messages"},
        {"/view", std::string(1000, ' '), false, "message larger than 256 bytes"},
        {"/audio", R"({"type":"ack","frame":1})", false, "the audio socket takes no messages"},
    };
    for (const Hostile& hostile : cases) {
        Socket socket(port(), hostile.socket);
        if (hostile.binary) {
            socket.send_binary(hostile.message);
        } else {
            socket.send_text(hostile.message);
        }
        const auto answer = socket.read_type("error");
        ASSERT_TRUE(answer) << hostile.socket << " " << hostile.message.substr(0, 60);
        EXPECT_NE(json::parse(*answer)["error"].get<std::string>().find(hostile.error),
                  std::string::npos)
            << hostile.message.substr(0, 60) << " gave " << *answer;
    }
    EXPECT_EQ(held_values(), values_before);
    EXPECT_EQ(snapshot().pixels, frame_before.pixels);
}

TEST_F(LiveServer, OnlyItsOwnPageAndItsOwnNamesAreServed) {
    const std::string own = "http://127.0.0.1:" + std::to_string(port());
    EXPECT_EQ(live_test::upgrade_status(port(), "/control", own), 101);
    EXPECT_EQ(live_test::upgrade_status(port(), "/control", "http://evil.example"), 403);
    EXPECT_EQ(live_test::upgrade_status(port(), "/view", own + ".evil.example"), 403);
    EXPECT_EQ(live_test::upgrade_status(port(), "/audio", ""), 403);
    EXPECT_EQ(live_test::upgrade_status(port(), "/elsewhere", own), 404);

    const std::string port_text = ":" + std::to_string(port());
    EXPECT_EQ(live_test::http_get(port(), "/", "localhost" + port_text).status, 200);
    EXPECT_EQ(live_test::http_get(port(), "/", "[::1]" + port_text).status, 200);
    EXPECT_EQ(live_test::http_get(port(), "/", "rebound.example" + port_text).status, 403);
    EXPECT_EQ(live_test::http_get(port(), "/", "127.0.0.1:1").status, 403);
    EXPECT_EQ(live_test::http_get(port(), "/../../etc/passwd").status, 404);
    const live_test::HttpAnswer page = live_test::http_get(port(), "/");
    EXPECT_NE(page.body.find("/live.js"), std::string::npos);
}

// The page's side: a full frame first, at most two frames unacknowledged,
// and the frames painted in turn give the host's own frame of that number.
TEST_F(LiveServer, FramesArePacedByAcksAndAddUpToTheHostsFrame) {
    Socket control(port(), "/control");
    Socket view(port(), "/view");
    const auto first = view.read();
    ASSERT_TRUE(first && first->binary);
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(first->data.data()), first->data.size());
    auto decoded = live::decode_frame(bytes);
    ASSERT_TRUE(decoded);
    host::Canvas painted(decoded->width, decoded->height);
    live::apply_frame(*decoded, painted);
    EXPECT_EQ(painted.pixels, snapshot("?frame=" + std::to_string(decoded->frame_number)).pixels);

    // The compass card turns for a while: a frame every tick.
    control.send_text(R"({"type":"set","variable":"heading","value":4.0})");
    std::vector<std::uint32_t> unacknowledged = {decoded->frame_number};
    std::uint32_t newest = decoded->frame_number;
    for (int round = 0; round < 6; ++round) {
        // Without acks no more than two frames are in flight...
        while (auto message = view.read(400ms)) {
            if (!message->binary) continue;
            const std::span<const std::uint8_t> frame_bytes(
                reinterpret_cast<const std::uint8_t*>(message->data.data()), message->data.size());
            decoded = live::decode_frame(frame_bytes);
            ASSERT_TRUE(decoded);
            live::apply_frame(*decoded, painted);
            unacknowledged.push_back(decoded->frame_number);
            newest = decoded->frame_number;
        }
        EXPECT_LE(unacknowledged.size(), 2u) << "round " << round;
        // ... and what was painted is the host's frame of that number.
        const host::Canvas held = snapshot("?frame=" + std::to_string(newest));
        EXPECT_EQ(painted.pixels, held.pixels) << "frame " << newest;
        view.send_text(R"({"type":"ack","frame":)" + std::to_string(newest) + "}");
        unacknowledged.clear();
    }
    EXPECT_GT(stats().frames_skipped.load(), 0u);
    control.send_text(R"({"type":"set","variable":"heading","value":0.7853981633974483})");
}

TEST_F(LiveServer, ConnectionsOpenedAndDroppedLeaveMemoryFlat) {
    const auto cycle = [](int count) {
        for (int i = 0; i < count; ++i) {
            Socket view(port(), "/view");
            Socket control(port(), "/control");
            Socket audio(port(), "/audio");
            control.send_text(R"({"type":"hover","x":900,"y":200})");
            view.read(1s);
            // Dropped without a closing handshake, as a page that goes away.
        }
        for (int wait = 0; wait < 100 && stats().connections.load() > 0; ++wait) {
            std::this_thread::sleep_for(50ms);
        }
    };
    cycle(50);
    ASSERT_EQ(stats().connections.load(), 0u);
    const std::uint64_t before = heap_in_use();
    cycle(400);
    EXPECT_EQ(stats().connections.load(), 0u);
    const std::uint64_t after = heap_in_use();
    // Frames come and go as the simulation draws (a frame of the twin panel
    // is 2 MB); a session left behind per connection would be far more.
    const std::int64_t growth =
        static_cast<std::int64_t>(after) - static_cast<std::int64_t>(before);
    std::printf("heap in use: %llu bytes before 400 x 3 connections, %llu after\n",
                static_cast<unsigned long long>(before), static_cast<unsigned long long>(after));
    EXPECT_LT(growth, 8 * 1024 * 1024);
}

// A page that sends and never reads: what waits for it is held within the
// socket's bound, and then the socket is let go.
TEST_F(LiveServer, APageThatStopsReadingCannotGrowTheServer) {
    const std::uint64_t open_before = stats().connections.load();
    std::uint64_t most_queued = 0;
    {
        Socket control(port(), "/control");
        Socket audio(port(), "/audio");
        const std::string hover = R"({"type":"hover","x":950,"y":300,"id":123456789})";
        for (int i = 0; i < 200000 && stats().connections.load() > open_before + 1; ++i) {
            try {
                control.send_text(hover);
            } catch (const std::exception& error) {
                std::printf("sending stopped after %d messages: %s\n", i, error.what());
                break;  // the server let the socket go
            }
            if (i % 1000 == 0) most_queued = std::max(most_queued, stats().queued_bytes.load());
        }
        most_queued = std::max(most_queued, stats().queued_bytes.load());
        for (int wait = 0; wait < 40 && stats().connections.load() > open_before + 1; ++wait) {
            std::this_thread::sleep_for(50ms);
        }
        EXPECT_EQ(stats().connections.load(), open_before + 1) << "the control socket was kept";
    }
    std::printf("most bytes waiting for a page that does not read: %llu\n",
                static_cast<unsigned long long>(most_queued));
    EXPECT_LE(most_queued, 1024u * 1024u + 64u * 1024u + 16u * 4000u);
}

}  // namespace
