// The sound context: opening makes the device and loads every entry of the
// table, closing gives everything back, and each failure on the way leaves
// the entries empty or half-made but the gauge working in silence.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "platform/window.h"
#include "sound/sound_context.h"
#include "tests/sound/sound_fixture.h"
#include "tests/sound/test_module.h"

namespace sound_test {
namespace {

using namespace std::chrono_literals;

// Each test starts with no device, module or table in the shared sound_context, and works on a
// table of two entries. TearDown closes whatever the test left open, so a test may end with the
// context still open.
class SoundContextTest : public SoundTest {
  protected:
    // The two images differ in length on purpose: 127 bytes for the click against 4410 for the
    // loop. A test can then tell from the size in a logged CreateSoundBuffer call which entry the
    // buffer was made for.
    TestModule module{{{.name = "WAVE1", .image = click_image(ramp(127))},
                       {.name = "WAVE2", .image = loop_image(ramp(4410, 3))}}};
    // Laid out as the cabin switch's: the loop first, then the click.
    SoundEntry loop = {.name = "Wave2", .handle = nullptr};
    SoundEntry click = {.name = "Wave1", .handle = nullptr};
    // The null pointer ends the table. The order matters to the tests: the loop is loaded first,
    // so it is the entry that meets an injected fault.
    SoundEntry* table[3] = {&loop, &click, nullptr};

    void SetUp() override {
        SoundTest::SetUp();
        // sound_context outlives a single test, so it is emptied here. A device left in it would
        // make the next open close that one first.
        sound_context = SoundContext{.device = nullptr, .module = nullptr, .table = nullptr};
    }

    void TearDown() override {
        // Closing comes before the base fixture's own teardown. After a test that has already
        // closed, the device is null and this call does nothing.
        close_sound_context(table);
        SoundTest::TearDown();
    }
};

TEST_F(SoundContextTest, OpenMakesTheDeviceAndLoadsEachEntryInOrder) {
    // Only the value of this handle counts: it has to turn up again in the logged
    // SetCooperativeLevel call.
    HWND window = reinterpret_cast<HWND>(0x5150);
    platform_set_active_window(window);
    open_sound_context(table, module.handle());
    // The active window is cleared again so that the made-up handle does not stay behind for later
    // tests.
    platform_set_active_window(nullptr);

    ASSERT_NE(sound_context.device, nullptr);
    EXPECT_EQ(sound_context.module, module.handle());
    ASSERT_NE(loop.handle, nullptr);
    ASSERT_NE(click.handle, nullptr);
    EXPECT_EQ(loop.handle->buffer_count, 1);
    EXPECT_EQ(click.handle->buffer_count, 1);

    const auto log = platform::call_log();
    // At least three, not exactly: loading the entries logs further calls after the device's own.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0].text(), "DirectSoundCreate(null, out, null)");
    EXPECT_EQ(log[1].text(), "GetActiveWindow()");
    EXPECT_EQ(log[2].text(), platform::object_name(sound_context.device) + ".SetCooperativeLevel(" +
                                 platform::pointer_text(window) + ", 1)");
    // The loop's buffer is made before the click's.
    const std::vector<std::string> made = calls_named("CreateSoundBuffer");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NE(made[0].find(", 4410, 0, "), std::string::npos) << made[0];
    EXPECT_NE(made[1].find(", 127, 0, "), std::string::npos) << made[1];
}

TEST_F(SoundContextTest, CloseDestroysTheObjectsThenReleasesTheDevice) {
    open_sound_context(table, module.handle());
    // The names are taken while the objects are alive, since closing clears the device and both
    // handles and frees the slots the buffers are read from.
    const std::string device = platform::object_name(sound_context.device);
    const std::string loop_buffer = platform::object_name(sound_object_slots(loop.handle)[0]);
    const std::string click_buffer = platform::object_name(sound_object_slots(click.handle)[0]);
    platform::clear_call_log();

    close_sound_context(table);
    // For each entry in table order the buffer is released before the memory of the object holding
    // it is freed. The device goes last, after the buffers made from it.
    EXPECT_EQ(methods(), (std::vector<std::string>{loop_buffer + ".Release", "LocalFree",
                                                   click_buffer + ".Release", "LocalFree",
                                                   device + ".Release"}));
    EXPECT_EQ(sound_context.device, nullptr);
    EXPECT_EQ(loop.handle, nullptr);
    EXPECT_EQ(click.handle, nullptr);
}

// What each failure leaves: the device, and each entry empty, made without a
// buffer, or whole. Play and stop on the entries then behave as the row says,
// and closing gives back everything that was made.
enum class Entry { Empty, WithoutBuffer, Whole };

struct OpenFailure {
    const char* name;
    std::optional<platform::Fault> fault;
    bool device;
    Entry loop;
    Entry click;
};

// GoogleTest prints the parameter through this operator, so a failing case shows its row name.
std::ostream& operator<<(std::ostream& out, const OpenFailure& row) {
    return out << row.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class SoundContextFailure : public SoundContextTest,
                            public ::testing::WithParamInterface<OpenFailure> {
  protected:
    // A failed ASSERT_NE leaves only this helper, so the calling test still goes on to close the
    // context and count what is left alive.
    static void expect_entry(SoundEntry& entry, Entry expected) {
        SCOPED_TRACE(entry.name);
        switch (expected) {
            case Entry::Empty:
                EXPECT_EQ(entry.handle, nullptr);
                EXPECT_FALSE(play_sound_entry(&entry, 0));
                EXPECT_FALSE(stop_sound_entry(&entry));
                break;
            case Entry::WithoutBuffer:
                ASSERT_NE(entry.handle, nullptr);
                EXPECT_EQ(sound_object_slots(entry.handle)[0], nullptr);
                EXPECT_FALSE(play_sound_entry(&entry, 0));
                // This is what sets a half-made entry apart from an empty one: neither plays, but
                // stopping succeeds once there is an object, even with an empty buffer slot.
                EXPECT_TRUE(stop_sound_entry(&entry));
                break;
            case Entry::Whole:
                ASSERT_NE(entry.handle, nullptr);
                EXPECT_TRUE(play_sound_entry(&entry, 0));
                EXPECT_TRUE(stop_sound_entry(&entry));
                break;
        }
    }
};

TEST_P(SoundContextFailure, LeavesTheGaugeWorkingAndClosesClean) {
    const OpenFailure& row = GetParam();
    if (row.fault) platform::inject_fault(*row.fault);
    open_sound_context(table, module.handle());
    // A fault that the open did not use up must not strike the play and stop calls made below.
    platform::clear_faults();

    // The module is recorded even when no device could be made.
    EXPECT_EQ(sound_context.module, module.handle());
    EXPECT_EQ(sound_context.device != nullptr, row.device);
    expect_entry(loop, row.loop);
    expect_entry(click, row.click);

    close_sound_context(table);
    EXPECT_EQ(loop.handle, nullptr);
    EXPECT_EQ(click.handle, nullptr);
    EXPECT_EQ(platform::live_sound_buffers(), 0u);
    EXPECT_EQ(platform::live_sound_devices(), 0u);
}

// A fault strikes one call, so the loop, first in the table, takes it and the click still loads
// whole. A missing resource or failed allocation leaves the loop without an object; failures from
// CreateSoundBuffer onwards leave an object without its buffer. With no device, neither entry is
// loaded.
const OpenFailure kOpenFailures[] = {
    {.name = "Nothing",
     .fault = std::nullopt,
     .device = true,
     .loop = Entry::Whole,
     .click = Entry::Whole},
    {.name = "NoDevice",
     .fault = platform::Fault::DirectSoundCreate,
     .device = false,
     .loop = Entry::Empty,
     .click = Entry::Empty},
    {.name = "CooperativeLevelRefused",
     .fault = platform::Fault::SetCooperativeLevel,
     .device = false,
     .loop = Entry::Empty,
     .click = Entry::Empty},
    {.name = "ResourceMissing",
     .fault = platform::Fault::FindResource,
     .device = true,
     .loop = Entry::Empty,
     .click = Entry::Whole},
    {.name = "NoMemory",
     .fault = platform::Fault::LocalAlloc,
     .device = true,
     .loop = Entry::Empty,
     .click = Entry::Whole},
    {.name = "BufferRefused",
     .fault = platform::Fault::CreateSoundBuffer,
     .device = true,
     .loop = Entry::WithoutBuffer,
     .click = Entry::Whole},
    {.name = "BufferNotFilled",
     .fault = platform::Fault::Lock,
     .device = true,
     .loop = Entry::WithoutBuffer,
     .click = Entry::Whole},
    {.name = "BufferNotPlacedInSpace",
     .fault = platform::Fault::QueryInterface3D,
     .device = true,
     .loop = Entry::WithoutBuffer,
     .click = Entry::Whole},
};

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Failures, SoundContextFailure, ::testing::ValuesIn(kOpenFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundContextTest, RefusedCooperativeLevelReleasesTheDevice) {
    platform::inject_fault(platform::Fault::SetCooperativeLevel);
    open_sound_context(table, module.handle());
    const auto releases = calls_named("Release");
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(platform::call_log().back().method, "Release");
    // The result of Release is the count of references left; zero means the device is gone.
    EXPECT_EQ(platform::call_log().back().result, 0);
    EXPECT_EQ(platform::live_sound_devices(), 0u);
}

TEST_F(SoundContextTest, CloseWithoutADeviceTouchesNothing) {
    // The address is never followed. It only has to be non-null, so that a close which cleared the
    // entry would show.
    SoundObject* const marker = reinterpret_cast<SoundObject*>(0x1);
    loop.handle = marker;
    close_sound_context(table);
    EXPECT_EQ(loop.handle, marker);
    EXPECT_TRUE(platform::call_log().empty());
    // The made-up pointer is taken out before TearDown closes the same table.
    loop.handle = nullptr;
}

TEST_F(SoundContextTest, EmptyTableOpensTheDeviceAndLoadsNothing) {
    // The table holds nothing but its terminator.
    SoundEntry* empty[] = {nullptr};
    open_sound_context(empty, module.handle());
    EXPECT_NE(sound_context.device, nullptr);
    EXPECT_TRUE(calls_named("LocalAlloc").empty());
    close_sound_context(empty);
    EXPECT_EQ(platform::live_sound_devices(), 0u);
}

// A second install before a kill opens the context again: the open one is
// closed first, so its device and objects are not lost, and the sounds work.
TEST_F(SoundContextTest, SecondOpenClosesTheFirstAndLeaksNothing) {
    open_sound_context(table, module.handle());
    const std::string first_device = platform::object_name(sound_context.device);
    // The loop is left playing, so the second open has to close a context whose sound is still
    // running.
    ASSERT_TRUE(play_sound_entry(&loop, DSBPLAY_LOOPING));

    open_sound_context(table, module.handle());
    EXPECT_EQ(platform::live_sound_devices(), 1u);
    EXPECT_EQ(platform::live_sound_buffers(), 2u);
    EXPECT_NE(platform::object_name(sound_context.device), first_device);
    EXPECT_TRUE(play_sound_entry(&loop, DSBPLAY_LOOPING));
    EXPECT_TRUE(play_sound_entry(&click, 0));
    // The heap holds the two objects of the second open only.
    EXPECT_EQ(calls_named("LocalFree").size(), 2u);
}

// The click asked again while it sounds is not restarted; after its 5.76 ms
// it plays again.
TEST_F(SoundContextTest, ClickWhileStillSoundingIsNotRestarted) {
    // The click's 127 samples at 22050 a second last 5.76 ms. At 5 ms about 110 have played, and
    // the entry's single buffer is still busy, so play gives false. At 6 ms about 132 would have,
    // which is past the end, so it starts again.
    open_sound_context(table, module.handle());
    EXPECT_TRUE(play_sound_entry(&click, 0));
    platform::advance_sound_clock(5ms);
    EXPECT_FALSE(play_sound_entry(&click, 0));
    platform::advance_sound_clock(1ms);
    EXPECT_TRUE(play_sound_entry(&click, 0));
}

}  // namespace
}  // namespace sound_test
