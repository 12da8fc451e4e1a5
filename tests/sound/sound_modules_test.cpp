// The two sound modules as the host drives them, heard through the native
// DirectSound: what each click plays and stops, silence without a device,
// kill giving everything back, and a second install before a kill.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "host/gauge/gauge.h"
#include "host/variables/variable_store.h"
#include "tests/sound/sound_fixture.h"
#include "tests/support/deliverables.h"

namespace sound_test {
namespace {

using namespace std::chrono_literals;

constexpr DWORD kClickBytes = 127;
constexpr DWORD kLoopBytes = 935392;

// The live buffer of a size: the click's or the loop's.
IDirectSoundBuffer* buffer_of_size(DWORD bytes) {
    for (IDirectSoundBuffer* buffer : platform::live_sound_buffer_list()) {
        if (platform::sound_buffer_state(buffer).bytes == bytes) return buffer;
    }
    return nullptr;
}

// The platform calls made on one buffer, by method and arguments.
std::vector<std::string> calls_on(IDirectSoundBuffer* buffer) {
    const std::string name = platform::object_name(buffer);
    std::vector<std::string> calls;
    for (const platform::LoggedCall& call : platform::call_log()) {
        if (call.object == name) calls.push_back(call.method + "(" + call.arguments + ")");
    }
    return calls;
}

class SoundModule : public SoundTest {
  protected:
    void open(const char* deliverable) {
        gauge_ = host::Gauge::open(gauge_tests::module_path(deliverable));
        ASSERT_NE(gauge_, nullptr);
        icon_ = host_icon();
    }

    void TearDown() override {
        gauge_.reset();
        host::variables().reset();
        SoundTest::TearDown();
    }

    // The multi-frame icon: the face's first child.
    const ELEMENT_HEADER* host_icon() const { return gauge_->face()->next_element[0]; }

    int frame() {
        gauge_->update();
        return gauge_->icon_frame(icon_);
    }

    std::unique_ptr<host::Gauge> gauge_;
    const ELEMENT_HEADER* icon_ = nullptr;
};

class CabinSoundModule : public SoundModule {
  protected:
    void SetUp() override {
        SoundModule::SetUp();
        open("cabin_sound");
    }
    std::optional<std::int32_t> click() { return gauge_->click(1, 1); }
};

TEST_F(CabinSoundModule, InstallLoadsTheLoopThenTheClickWithOneBufferEach) {
    gauge_->start();
    const std::vector<std::string> made = calls_named("CreateSoundBuffer");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NE(made[0].find(", 935392, 0, "), std::string::npos) << made[0];
    EXPECT_NE(made[1].find(", 127, 0, "), std::string::npos) << made[1];
    EXPECT_TRUE(calls_named("DuplicateSoundBuffer").empty());
    EXPECT_EQ(platform::live_sound_buffers(), 2u);
    EXPECT_EQ(platform::live_sound_devices(), 1u);
}

TEST_F(CabinSoundModule, ClicksPlayTheClickAndStartAndStopTheLoop) {
    gauge_->start();
    IDirectSoundBuffer* click_buffer = buffer_of_size(kClickBytes);
    IDirectSoundBuffer* loop = buffer_of_size(kLoopBytes);
    ASSERT_NE(click_buffer, nullptr);
    ASSERT_NE(loop, nullptr);

    // First click: the click once, the loop looping.
    platform::clear_call_log();
    EXPECT_EQ(click(), 0);
    EXPECT_EQ(calls_on(click_buffer),
              (std::vector<std::string>{"GetStatus(out)", "Play(0, 0, 0x0)"}));
    EXPECT_EQ(calls_on(loop), (std::vector<std::string>{"GetStatus(out)", "Play(0, 0, 0x1)"}));
    EXPECT_TRUE(platform::sound_buffer_state(loop).looping);
    EXPECT_EQ(frame(), 1);

    // Second click, two seconds on: the click again, the loop stopped and rewound.
    platform::advance_sound_clock(2s);
    EXPECT_GT(platform::sound_buffer_state(loop).position, 0u);
    platform::clear_call_log();
    EXPECT_EQ(click(), 0);
    EXPECT_EQ(calls_on(click_buffer),
              (std::vector<std::string>{"GetStatus(out)", "Play(0, 0, 0x0)"}));
    EXPECT_EQ(calls_on(loop), (std::vector<std::string>{"Stop()", "SetCurrentPosition(0)"}));
    EXPECT_FALSE(platform::sound_buffer_state(loop).playing);
    EXPECT_EQ(frame(), 0);

    // Third click: the loop again, from its start.
    platform::advance_sound_clock(1s);
    EXPECT_EQ(click(), 0);
    const platform::SoundBufferState state = platform::sound_buffer_state(loop);
    EXPECT_TRUE(state.looping);
    EXPECT_EQ(state.position, 0u);
    EXPECT_EQ(frame(), 1);
}

// A second click within the click's 5.76 ms does not restart the click; the
// loop still turns over.
TEST_F(CabinSoundModule, ClickWithinTheClickSoundIsNotRestartedButTheLoopToggles) {
    gauge_->start();
    IDirectSoundBuffer* click_buffer = buffer_of_size(kClickBytes);
    IDirectSoundBuffer* loop = buffer_of_size(kLoopBytes);
    platform::clear_call_log();
    click();
    platform::advance_sound_clock(2ms);
    click();
    EXPECT_EQ(calls_on(click_buffer),
              (std::vector<std::string>{"GetStatus(out)", "Play(0, 0, 0x0)", "GetStatus(out)"}));
    EXPECT_FALSE(platform::sound_buffer_state(loop).playing);
    EXPECT_EQ(frame(), 0);
}

TEST_F(CabinSoundModule, WithoutADeviceClicksToggleThePictureInSilence) {
    platform::inject_fault(platform::Fault::DirectSoundCreate, 0, platform::kEveryTime);
    gauge_->start();
    EXPECT_EQ(platform::live_sound_devices(), 0u);
    for (const int expected : {1, 0, 1}) {
        EXPECT_EQ(click(), 0);
        EXPECT_EQ(frame(), expected);
    }
    gauge_->kill();
    EXPECT_TRUE(calls_named("Play").empty());
    EXPECT_EQ(platform::live_sound_buffers(), 0u);
}

// Kill closes the context: the sound objects and the device go; the loop is
// not stopped by a call of its own.
TEST_F(CabinSoundModule, KillGivesEverythingBackWithoutStoppingTheLoop) {
    gauge_->start();
    click();
    platform::clear_call_log();
    gauge_->kill();
    for (const platform::LoggedCall& call : platform::call_log()) {
        EXPECT_TRUE(call.method == "Release" || call.method == "LocalFree") << call.text();
    }
    EXPECT_EQ(calls_named("Release").size(), 3u);
    EXPECT_EQ(platform::live_sound_buffers(), 0u);
    EXPECT_EQ(platform::live_sound_devices(), 0u);
}

// Killed and installed again while on: the switch shows on, nothing sounds;
// the next click stops a loop that is not playing, the one after starts it.
TEST_F(CabinSoundModule, KillAndInstallWhileOnResumesInSilence) {
    gauge_->start();
    click();
    gauge_->kill();
    gauge_->install();
    gauge_->initialize();
    EXPECT_EQ(frame(), 1);
    IDirectSoundBuffer* loop = buffer_of_size(kLoopBytes);
    ASSERT_NE(loop, nullptr);
    EXPECT_FALSE(platform::sound_buffer_state(loop).playing);

    platform::clear_call_log();
    click();
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(calls_on(loop), (std::vector<std::string>{"Stop()", "SetCurrentPosition(0)"}));
    click();
    EXPECT_EQ(frame(), 1);
    EXPECT_TRUE(platform::sound_buffer_state(loop).looping);
}

// A second install before a kill opens the context again without losing
// the first one's device and buffers.
TEST_F(CabinSoundModule, SecondInstallBeforeKillLeaksNothing) {
    gauge_->install();
    gauge_->install();
    EXPECT_EQ(platform::live_sound_devices(), 1u);
    EXPECT_EQ(platform::live_sound_buffers(), 2u);
    gauge_->initialize();
    click();
    EXPECT_TRUE(platform::sound_buffer_state(buffer_of_size(kLoopBytes)).looping);
    gauge_->kill();
    EXPECT_EQ(platform::live_sound_devices(), 0u);
}

class FuelGaugeModule : public SoundModule {
  protected:
    void SetUp() override {
        SoundModule::SetUp();
        open("fuel_gauge");
    }
    // The middle of label 3's click area.
    std::optional<std::int32_t> click_label_3() { return gauge_->click(108, 210); }
};

TEST_F(FuelGaugeModule, ClickTurnsTheSelectorAndPlaysTheClickOnce) {
    gauge_->start();
    EXPECT_EQ(platform::live_sound_buffers(), 1u);
    IDirectSoundBuffer* click_buffer = buffer_of_size(kClickBytes);
    ASSERT_NE(click_buffer, nullptr);
    platform::clear_call_log();
    EXPECT_EQ(click_label_3(), 1);
    EXPECT_EQ(calls_on(click_buffer),
              (std::vector<std::string>{"GetStatus(out)", "Play(0, 0, 0x0)"}));
    EXPECT_EQ(frame(), 2);
    gauge_->kill();
    EXPECT_EQ(platform::live_sound_buffers(), 0u);
}

struct Silence {
    const char* name;
    platform::Fault fault;
};

std::ostream& operator<<(std::ostream& out, const Silence& row) {
    return out << row.name;
}

class FuelGaugeSilence : public FuelGaugeModule, public ::testing::WithParamInterface<Silence> {};

// However the sound fails, the selector turns and the needle follows.
TEST_P(FuelGaugeSilence, SelectorAndNeedleWorkAsUsual) {
    platform::inject_fault(GetParam().fault, 0, platform::kEveryTime);
    gauge_->start();
    EXPECT_EQ(click_label_3(), 1);
    host::variables().set(293, 8388600.0);
    host::variables().set(294, 120.0);
    EXPECT_EQ(frame(), 2);
    EXPECT_EQ(gauge_->shown_value(gauge_->face()->next_element[0]->next_element[1]), 120.0);
    EXPECT_TRUE(calls_named("Play").empty());
    gauge_->kill();
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FuelGaugeSilence,
    ::testing::Values(Silence{"NoDevice", platform::Fault::DirectSoundCreate},
                      Silence{"CooperativeLevelRefused", platform::Fault::SetCooperativeLevel},
                      Silence{"NoMemory", platform::Fault::LocalAlloc},
                      Silence{"BufferRefused", platform::Fault::CreateSoundBuffer}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sound_test
