// The cabin sound switch: an all-black face and a two-frame switch icon,
// one click area over the whole switch, the picture toggling on every click
// and kept across a kill and a new install; its bitmaps and sounds.
#include <utility>

#include "host/bitmaps/resource_bitmaps.h"
#include "host/gauge/service_log.h"
#include "platform/win32.h"
#include "tests/conformance/conformance.h"

namespace {

// Opens the cabin sound gauge through the host and checks its records, its click behaviour and the
// bitmaps and sounds it carries. The usual path is start, click, update, then read the icon's
// frame. The on/off state lives in the module and not in the icon's record, so the tests count
// their clicks from off and depend on starting with the switch off. The size given here serves
// both the click area and the bitmaps.
constexpr int kWidth = 29;
constexpr int kHeight = 47;

class CabinSound : public testing::Test {
  protected:
    // A fatal failure here makes the test framework skip the test body, so the tests can use
    // gauge_ and switch_ without checking them.
    void SetUp() override {
        gauge_ = conformance::open_gauge("cabin_sound");
        ASSERT_NE(gauge_, nullptr);
        face_ = *gauge_->header().element_list;
        const auto face_children = conformance::children(*face_);
        ASSERT_EQ(face_children.size(), 1u);
        // The face's list holds pointers to headers, so this cast relies on the header standing at
        // the start of the icon record.
        switch_ = reinterpret_cast<ELEMENT_ICON*>(face_children[0]);
    }

    // A click changes the module's state alone. The icon takes its new frame at the next update,
    // so the update has to come before the read.
    int frame_after_update() {
        gauge_->update();
        return gauge_->icon_frame(&switch_->header);
    }

    // gauge_ owns the opened gauge, while face_ and switch_ are plain pointers to the module's own
    // records and must not be freed.
    std::unique_ptr<host::Gauge> gauge_;
    ELEMENT_HEADER* face_ = nullptr;
    ELEMENT_ICON* switch_ = nullptr;
};

TEST_F(CabinSound, TreeRecordsAndMouseList) {
    const GAUGEHDR& gauge = gauge_->header();
    EXPECT_STREQ(gauge.gauge_name, "Jukebox_Sound");
    conformance::expect_face(*face_, 1000, 1, gauge);
    conformance::expect_frame_icon(
        *switch_, {.bitmap_id = 2000, .position = {0, 0}, .children = 0, .frame_count = 2}, gauge,
        "sound_switch");

    gauge_->install();  // the host holds the list from mouse_list_install
    const MOUSERECT* list = gauge_->mouse_list();
    ASSERT_NE(list, nullptr);
    // No tooltip; one click area over the whole switch.
    conformance::expect_mouse_rect(
        list[0], {.type = MOUSE_RECT_PARENT, .cursor = CURSOR_NONE, .help_id = 0}, false, 1);
    // The click area is the one child between the parent entry and its end. It answers to a single
    // left click and nothing else.
    conformance::expect_mouse_rect(list[1],
                                   {.type = MOUSE_RECT_CHILD,
                                    .x = 0,
                                    .y = 0,
                                    .width = kWidth,
                                    .height = kHeight,
                                    .cursor = CURSOR_HAND,
                                    .help_id = 0,
                                    .mouse_flags = MOUSE_LEFTSINGLE},
                                   true, 2);
    conformance::expect_mouse_rect(list[2], {.type = MOUSE_RECT_END_PARENT, .cursor = CURSOR_NONE},
                                   false, 3);
    conformance::expect_mouse_rect(list[3], {.type = MOUSE_RECT_EOL, .cursor = CURSOR_NONE}, false,
                                   4);
}

// Off after loading; each click toggles, returns 0 and calls no panel service.
TEST_F(CabinSound, ClicksToggleThePictureEveryTime) {
    gauge_->start();
    EXPECT_EQ(frame_after_update(), 0);
    // Drops whatever start and the first update logged, so that the check in the loop sees the
    // click's own calls.
    host::service_log().clear();
    const int expected[] = {1, 0, 1};
    for (const int frame : expected) {
        EXPECT_EQ(gauge_->click(kWidth / 2, kHeight / 2), 0);
        EXPECT_TRUE(host::service_log().calls().empty()) << "a click calls no panel service";
        EXPECT_EQ(frame_after_update(), frame);
        EXPECT_EQ(gauge_->shown_value(&switch_->header), double(frame));
        // The update and the reads above may log calls too, and these must not count against the
        // next click.
        host::service_log().clear();
    }
}

// The click area covers the switch exactly: every corner clicks, the pixel
// beyond does not.
TEST_F(CabinSound, ClickAreaCoversTheFaceExactly) {
    gauge_->start();
    // Coordinates run from 0 to one less than the size, so the far corner is {28, 46}, and {29,
    // 47} already lies outside.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kWidth - 1, 0}, std::pair{0, kHeight - 1},
                               std::pair{kWidth - 1, kHeight - 1}}) {
        EXPECT_TRUE(gauge_->click(x, y).has_value()) << x << ", " << y;
    }
    EXPECT_FALSE(gauge_->click(kWidth, kHeight).has_value());
    // The four corner clicks give 1, 0, 1, 0. Had the click outside also toggled the switch, the
    // frame would be 1 here.
    EXPECT_EQ(frame_after_update(), 0) << "four clicks: back to off";
}

TEST_F(CabinSound, ClickPointAndFlagsChangeNothing) {
    gauge_->start();
    PIXPOINT far_away = {-100, 5000};
    // Entry 1 of the list is the click area. Calling its callback directly passes by the host's
    // hit test, so a point far off the switch still reaches it.
    const MouseCallback callback = gauge_->mouse_list()[1].callback;
    host::service_log().clear();
    EXPECT_EQ(callback(&far_away, 0), 0);
    EXPECT_EQ(callback(&far_away, 0xFFFFFFFF), 0);
    EXPECT_TRUE(host::service_log().calls().empty());
    EXPECT_EQ(frame_after_update(), 0) << "two toggles";
}

// Killed and installed again while on: still on, and the clicks go on from there.
TEST_F(CabinSound, SwitchKeepsItsStateAcrossKillAndInstall) {
    gauge_->start();
    gauge_->click(1, 1);
    gauge_->kill();
    // Neither closing nor reopening the sounds writes the switch state, so the 1 from the first
    // click is still there at the update below.
    gauge_->install();
    gauge_->initialize();
    EXPECT_EQ(frame_after_update(), 1);
    gauge_->click(1, 1);
    EXPECT_EQ(frame_after_update(), 0);
    gauge_->click(1, 1);
    EXPECT_EQ(frame_after_update(), 1);
}

// The switch is never clicked here, so the answer stays 0.0. The inputs 1.0 and 7.0 would show up
// if the callback passed its variable through.
TEST_F(CabinSound, SwitchCallbackIgnoresItsVariable) {
    gauge_->start();
    for (const double value : {-1.0, 0.0, 1.0, 7.0}) {
        EXPECT_EQ(conformance::call_value_callback(switch_->callback, value), 0.0);
    }
}

TEST_F(CabinSound, BitmapsAndSounds) {
    gauge_->install();
    const ModuleHandle resources = gauge_->module().resources();
    conformance::expect_bitmaps(resources, {{.id = 1000, .width = kWidth, .height = kHeight},
                                            {.id = 2000, .width = kWidth, .height = kHeight},
                                            {.id = 2003, .width = kWidth, .height = kHeight}});
    // The face is pure black throughout: with transparency, none of it shows.
    std::string error;
    const std::optional<host::Bitmap> face = host::load_resource_bitmap(resources, 1000, &error);
    ASSERT_TRUE(face.has_value()) << error;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The fatal check stops at the first pixel that is not black, instead of reporting up
            // to 29 * 47 = 1363 failures.
            ASSERT_EQ(face->at(x, y), (host::Rgb{0, 0, 0})) << "pixel " << x << ", " << y;
        }
    }
    EXPECT_EQ(gauge_->face_size().width, kWidth);
    EXPECT_EQ(gauge_->face_size().height, kHeight);

    auto module = static_cast<HMODULE>(resources);
    HRSRC click = FindResourceA(module, "Wave1", RT_RCDATA);
    // Windows compares resource names without regard to case, so this finds the resource that the
    // gauge's sound table calls Wave2.
    HRSRC loop = FindResourceA(module, "wave2", RT_RCDATA);
    ASSERT_NE(click, nullptr);
    ASSERT_NE(loop, nullptr);
    // The sizes are exact byte counts, so replacing either sound means changing its number here.
    EXPECT_EQ(SizeofResource(module, click), 184u);
    EXPECT_EQ(SizeofResource(module, loop), 935448u);
}

// The click the switch carries is byte for byte the fuel gauge's.
TEST_F(CabinSound, ClickIsTheSameBytesAsTheFuelGauges) {
    const std::unique_ptr<host::Gauge> fuel = conformance::open_gauge("fuel_gauge");
    ASSERT_NE(fuel, nullptr);
    // Copies the resource into a string, since the locked pointer refers to memory of the module.
    // The length is passed explicitly because sound data may contain zero bytes. A missing
    // resource gives an empty string.
    const auto bytes_of = [](ModuleHandle resources) {
        auto module = static_cast<HMODULE>(resources);
        HRSRC found = FindResourceA(module, "Wave1", RT_RCDATA);
        if (found == nullptr) return std::string();
        const auto* image = static_cast<const char*>(LockResource(LoadResource(module, found)));
        return std::string(image, SizeofResource(module, found));
    };
    const std::string mine = bytes_of(gauge_->module().resources());
    // Without this check, two missing resources would give two empty strings, and the comparison
    // below would pass.
    EXPECT_EQ(mine.size(), 184u);
    EXPECT_EQ(mine, bytes_of(fuel->module().resources()));
}

}  // namespace
