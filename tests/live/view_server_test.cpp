// The views screens ask for, through real sockets on the twin-engine panel:
// screens of one view share its frame messages, a view's size is rounded and
// capped as its first message says, sixteen views are drawn and a
// seventeenth screen is given the nearest, a bad address is answered and
// closed, and a click on a gauge's face from a screen showing it alone
// reaches the gauge.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "tests/live/live_client.h"
#include "tests/live/running_server.h"
#include "tools/live/view_encoding.h"

namespace {

using live_test::Socket;
using nlohmann::json;
using namespace std::chrono_literals;

class LiveViews : public ::testing::Test {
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

    // Waits until the simulation draws this many views.
    static bool views_drawn_become(std::uint64_t count) {
        for (int wait = 0; wait < 100; ++wait) {
            if (stats().views_drawn.load() == count) return true;
            std::this_thread::sleep_for(30ms);
        }
        return false;
    }

    // The view's first message, and its first frame read back.
    struct Opened {
        json view;
        live::DecodedFrame frame;
        std::string frame_bytes;
    };
    static Opened open(Socket& socket) {
        Opened opened;
        const auto view = socket.read_type("view");
        EXPECT_TRUE(view);
        if (view) opened.view = json::parse(*view);
        while (auto message = socket.read()) {
            if (!message->binary) continue;
            opened.frame_bytes = message->data;
            const auto decoded = live::decode_frame(std::span(
                reinterpret_cast<const std::uint8_t*>(message->data.data()), message->data.size()));
            EXPECT_TRUE(decoded);
            if (decoded) opened.frame = *decoded;
            break;
        }
        return opened;
    }

    static live_test::RunningServer* running;
};

live_test::RunningServer* LiveViews::running = nullptr;

TEST_F(LiveViews, ScreensOfOneViewShareItsMessages) {
    const std::uint64_t encodings_before = stats().frame_encodings.load();
    const std::uint64_t sent_before = stats().frame_messages.load();
    std::vector<std::unique_ptr<Socket>> screens;
    for (int i = 0; i < 3; ++i) {
        // Three screens of nearly one size: one view.
        screens.push_back(std::make_unique<Socket>(
            port(),
            "/view?gauges=fuel_gauge&width=" + std::to_string(510 + 2 * i) + "&height=512"));
    }
    std::vector<Opened> opened;
    for (const auto& screen : screens) opened.push_back(open(*screen));
    ASSERT_TRUE(views_drawn_become(1));
    for (const Opened& one : opened) {
        EXPECT_EQ(one.view["id"], opened[0].view["id"]);
        EXPECT_EQ(one.frame_bytes, opened[0].frame_bytes);  // the very message
    }
    // The panel at rest: one frame, made into one message sent three times.
    EXPECT_EQ(stats().frame_messages.load() - sent_before, 3u);
    EXPECT_EQ(stats().frame_encodings.load() - encodings_before, 1u);
    screens.clear();
    EXPECT_TRUE(views_drawn_become(0));
}

TEST_F(LiveViews, TheSizeIsRoundedAndCappedAndTheFrameIsThatSize) {
    Socket screen(port(), "/view?gauges=fuel_gauge&width=100000&height=1000");
    const Opened opened = open(screen);
    EXPECT_EQ(opened.view["asked"], json::parse(R"({"width":4096,"height":1008})"));
    EXPECT_EQ(opened.view["gauges"], json::parse(R"(["fuel_gauge"])"));
    // The fuel gauge's face (288 x 426) fills the height.
    EXPECT_EQ(opened.view["height"], 1008);
    EXPECT_EQ(opened.view["width"], 681);
    EXPECT_EQ(opened.frame.width, 681);
    EXPECT_EQ(opened.frame.height, 1008);
    EXPECT_EQ(opened.view["places"][0]["scale_x"].get<double>(), 1008.0 / 426.0);
}

TEST_F(LiveViews, SixteenViewsAreDrawnAndASeventeenthScreenGetsTheNearest) {
    std::vector<std::unique_ptr<Socket>> screens;
    for (int i = 0; i < 16; ++i) {
        const int side = 96 + 32 * i;
        screens.push_back(
            std::make_unique<Socket>(port(), "/view?gauges=suction&width=" + std::to_string(side) +
                                                 "&height=" + std::to_string(side)));
        EXPECT_FALSE(open(*screens.back()).view["nearest"].get<bool>()) << side;
    }
    ASSERT_TRUE(views_drawn_become(16));
    screens.push_back(
        std::make_unique<Socket>(port(), "/view?gauges=suction&width=300&height=290"));
    const Opened seventeenth = open(*screens.back());
    EXPECT_TRUE(seventeenth.view["nearest"].get<bool>());
    EXPECT_EQ(seventeenth.view["asked"], json::parse(R"({"width":304,"height":288})"));
    EXPECT_EQ(seventeenth.view["width"], 288);  // the view of 288 x 288
    EXPECT_EQ(seventeenth.frame.width, 288);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(stats().views_drawn.load(), 16u);

    // A screen of a gauge none of them shows is told so, and let go.
    Socket refused(port(), "/view?gauges=tachometer&width=300&height=300");
    const auto error = refused.read_type("error");
    ASSERT_TRUE(error);
    EXPECT_NE(json::parse(*error)["error"].get<std::string>().find("16 views are drawn already"),
              std::string::npos);
    EXPECT_FALSE(refused.read(2s));
    screens.clear();
    EXPECT_TRUE(views_drawn_become(0));
}

TEST_F(LiveViews, ABadAddressIsAnsweredAndTheSocketClosed) {
    for (const char* address : {"/view?gauges=altimeter&width=100&height=100", "/view?width=100",
                                "/view?gauges=suction&width=-1&height=9"}) {
        Socket screen(port(), address);
        const auto error = screen.read_type("error");
        ASSERT_TRUE(error) << address;
        EXPECT_FALSE(screen.read(2s)) << address;
    }
    EXPECT_EQ(live_test::upgrade_status(port(), "/control?gauges=suction",
                                        "http://127.0.0.1:" + std::to_string(port())),
              404);
}

TEST_F(LiveViews, AClickOnAGaugesFaceReachesTheGauge) {
    Socket control(port(), "/control");
    for (const char* label : {"210", "355"}) {  // label 3, then back to label 1
        control.send_text(std::string(R"({"type":"click","gauge":"fuel_gauge","x":108,"y":)") +
                          label + "}");
        const auto answer = control.read_type("click");
        ASSERT_TRUE(answer);
        const json click = json::parse(*answer);
        EXPECT_EQ(click["gauge"], "fuel_gauge");
        EXPECT_EQ(click["taken"], true);
        EXPECT_EQ(click["face"], true);
    }
    control.send_text(R"({"type":"hover","gauge":"tachometer","x":150,"y":150})");
    const auto hover = control.read_type("hover");
    ASSERT_TRUE(hover);
    EXPECT_EQ(json::parse(*hover)["tooltip"], "Tachometer");
}

}  // namespace
