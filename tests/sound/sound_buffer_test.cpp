// Sound buffers: made from a resource, filled through one Lock, checked for
// the 3D interface, restored and refilled, and every way that can fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "sound/sound_buffer.h"
#include "tests/sound/device_fixture.h"

namespace sound_test {
namespace {

using SoundBuffer = DeviceTest;

TEST_F(SoundBuffer, IsCreatedFilledWithOneReference) {
    IDirectSoundBuffer* buffer = create_sound_buffer(device, "Wave1");
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(platform::sound_references(buffer), 1u);
    EXPECT_EQ(platform::sound_buffer_contents(buffer), click_samples);

    // The lookup, then the device and the buffer. The format handed over
    // is the library's own record of the "fmt " body, not the body in the
    // resource itself.
    const std::string name = platform::object_name(buffer);
    const std::string body = platform::pointer_text(module.image("WAVE1") + 20);
    const auto log = platform::call_log();
    ASSERT_EQ(log.size(), 9u);
    EXPECT_EQ(log[0].method, "FindResourceA");
    EXPECT_EQ(log[3].method, "SizeofResource");
    const std::string description = platform::object_name(device) + ".CreateSoundBuffer({" +
                                    std::to_string(sizeof(DSBUFFERDESC1)) + ", 0x100f2, 127, 0, ";
    EXPECT_EQ(log[4].text().substr(0, description.size()), description);
    EXPECT_EQ(log[4].text().find(body), std::string::npos);
    EXPECT_EQ(log[5].text(), name + ".Lock(0, 127, out, out, out, out, 0x0)");
    EXPECT_EQ(log[6].method, "Unlock");
    EXPECT_EQ(log[6].arguments.substr(log[6].arguments.find(',')), ", 127, null, 0");
    EXPECT_EQ(log[7].text(), name + ".QueryInterface(IID_IDirectSound3DBuffer, out)");
    // The 3D interface's reference goes back at once.
    EXPECT_EQ(log[8].text(), name + ".Release()");
    EXPECT_EQ(log[8].result, 1);

    WAVEFORMATEX format = {};
    ASSERT_EQ(buffer->GetFormat(&format, sizeof(format), nullptr), DS_OK);
    EXPECT_EQ(format.nChannels, 1);
    EXPECT_EQ(format.nSamplesPerSec, 22050u);
    EXPECT_EQ(format.wBitsPerSample, 8);
    EXPECT_EQ(buffer->Release(), 0u);
}

// Each way creation fails: null, and no buffer left behind.
struct CreationFailure {
    const char* name;
    const char* sound;
    std::optional<platform::Fault> fault;
    bool buffer_asked_for;
};

std::ostream& operator<<(std::ostream& out, const CreationFailure& row) {
    return out << row.name;
}

class SoundBufferFailure : public DeviceTest,
                           public ::testing::WithParamInterface<CreationFailure> {};

TEST_P(SoundBufferFailure, GivesNullAndLeavesNoBuffer) {
    const CreationFailure& row = GetParam();
    if (row.fault) platform::inject_fault(*row.fault);
    EXPECT_EQ(create_sound_buffer(device, row.sound), nullptr);
    EXPECT_EQ(platform::live_sound_buffers(), 0u);
    EXPECT_EQ(calls_named("CreateSoundBuffer").size(), row.buffer_asked_for ? 1u : 0u);
}

const CreationFailure kCreationFailures[] = {
    {.name = "NoSuchResource", .sound = "Wave9", .fault = std::nullopt, .buffer_asked_for = false},
    {.name = "ResourceNotLoaded",
     .sound = "Wave1",
     .fault = platform::Fault::LoadResource,
     .buffer_asked_for = true},
    {.name = "NotAWaveImage", .sound = "Broken", .fault = std::nullopt, .buffer_asked_for = true},
    {.name = "NoSamples", .sound = "NoData", .fault = std::nullopt, .buffer_asked_for = true},
    {.name = "DeviceRefusesTheBuffer",
     .sound = "Wave1",
     .fault = platform::Fault::CreateSoundBuffer,
     .buffer_asked_for = true},
    {.name = "LockFails",
     .sound = "Wave1",
     .fault = platform::Fault::Lock,
     .buffer_asked_for = true},
    {.name = "No3DInterface",
     .sound = "Wave1",
     .fault = platform::Fault::QueryInterface3D,
     .buffer_asked_for = true},
};

INSTANTIATE_TEST_SUITE_P(Failures, SoundBufferFailure, ::testing::ValuesIn(kCreationFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// "fmt " bodies of every length from the walk's least up, each the last
// chunk of its image, which ends right before an unreadable page: the
// platform is handed a whole record (the body's bytes, the rest zero), so
// nothing past the image is read. A body of 14 bytes ends before the bits
// per sample, and a format of no bits is refused before the platform is
// asked; one whose extension (cbSize) reaches past the body as well.
struct FormatAtTheEnd {
    const char* name;
    std::size_t body_bytes;
    std::uint16_t extension_bytes;  // cbSize, when the body holds it
    bool made;
    std::uint16_t bits;  // of the buffer made
};

std::ostream& operator<<(std::ostream& out, const FormatAtTheEnd& row) {
    return out << row.name;
}

class FormatRecord : public DeviceTest, public ::testing::WithParamInterface<FormatAtTheEnd> {};

TEST_P(FormatRecord, IsWholeWhateverTheBodysLength) {
    const FormatAtTheEnd& row = GetParam();
    Bytes body = pcm_format(1, 22050, 8, std::max<std::size_t>(row.body_bytes, 18));
    body[16] = static_cast<std::uint8_t>(row.extension_bytes);
    body.resize(row.body_bytes);
    TestModule last{{{.name = "WAVE1",
                      .image = riff_image({{.id = "data", .body = click_samples},
                                           {.id = "fmt ", .body = body, .pad = false}})}}};
    sound_context.module = last.handle();

    IDirectSoundBuffer* buffer = create_sound_buffer(device, "Wave1");
    EXPECT_EQ(buffer != nullptr, row.made);
    EXPECT_EQ(calls_named("CreateSoundBuffer").size(), row.made ? 1u : 0u);
    if (buffer == nullptr) return;
    WAVEFORMATEX format = {};
    ASSERT_EQ(buffer->GetFormat(&format, sizeof(format), nullptr), DS_OK);
    EXPECT_EQ(format.wBitsPerSample, row.bits);
    EXPECT_EQ(format.nSamplesPerSec, 22050u);
    EXPECT_EQ(platform::sound_buffer_contents(buffer), click_samples);
    EXPECT_EQ(buffer->Release(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, FormatRecord,
    ::testing::Values(FormatAtTheEnd{"Body14NoBitsPerSample", 14, 0, false, 0},
                      FormatAtTheEnd{"Body15HalfTheBits", 15, 0, true, 8},
                      FormatAtTheEnd{"Body16", 16, 0, true, 8},
                      FormatAtTheEnd{"Body17", 17, 0, true, 8},
                      FormatAtTheEnd{"Body18NoExtension", 18, 0, true, 8},
                      FormatAtTheEnd{"Body18ExtensionPastTheBody", 18, 4, false, 0},
                      FormatAtTheEnd{"Body22WithItsExtension", 22, 4, true, 8},
                      FormatAtTheEnd{"Body48ExtensionPastTheRecord", 48, 30, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundBuffer, TwoRegionLockGetsTheSamplesThatFollowTheFirst) {
    platform::split_locks(50);
    IDirectSoundBuffer* buffer = create_sound_buffer(device, "Wave1");
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(platform::sound_buffer_contents(buffer), click_samples);
    const std::vector<std::string> unlocks = calls_named("Unlock");
    ASSERT_EQ(unlocks.size(), 1u);
    EXPECT_NE(unlocks[0].find(", 50, "), std::string::npos) << unlocks[0];
    EXPECT_NE(unlocks[0].find(", 77)"), std::string::npos) << unlocks[0];
    buffer->Release();
}

TEST_F(SoundBuffer, FillRefusesNothingToWriteWithoutCallingThePlatform) {
    IDirectSoundBuffer* buffer = create_sound_buffer(device, "Wave1");
    ASSERT_NE(buffer, nullptr);
    platform::clear_call_log();
    EXPECT_FALSE(fill_sound_buffer(nullptr, click_samples.data(), 127));
    EXPECT_FALSE(fill_sound_buffer(buffer, nullptr, 127));
    EXPECT_FALSE(fill_sound_buffer(buffer, click_samples.data(), 0));
    EXPECT_TRUE(platform::call_log().empty());
    buffer->Release();
}

TEST_F(SoundBuffer, ReloadRestoresAndRefillsALostBuffer) {
    IDirectSoundBuffer* buffer = create_sound_buffer(device, "Wave1");
    ASSERT_NE(buffer, nullptr);
    platform::lose_sound_buffer(buffer);
    platform::clear_call_log();

    EXPECT_TRUE(reload_sound_buffer(buffer, "Wave1"));
    EXPECT_FALSE(platform::sound_buffer_state(buffer).lost);
    EXPECT_EQ(platform::sound_buffer_contents(buffer), click_samples);
    const std::string name = platform::object_name(buffer);
    EXPECT_EQ(methods(), (std::vector<std::string>{"FindResourceA", "LoadResource", "LockResource",
                                                   "SizeofResource", name + ".Restore",
                                                   name + ".Lock", name + ".Unlock"}));
    buffer->Release();
}

TEST_F(SoundBuffer, ReloadFailsWhenTheBufferCannotComeBack) {
    IDirectSoundBuffer* buffer = create_sound_buffer(device, "Wave1");
    ASSERT_NE(buffer, nullptr);
    platform::lose_sound_buffer(buffer);

    // No resource: not even a restore is tried.
    platform::clear_call_log();
    EXPECT_FALSE(reload_sound_buffer(buffer, "Wave9"));
    EXPECT_TRUE(calls_named("Restore").empty());

    platform::inject_fault(platform::Fault::Restore);
    EXPECT_FALSE(reload_sound_buffer(buffer, "Wave1"));
    EXPECT_TRUE(platform::sound_buffer_state(buffer).lost);

    platform::inject_fault(platform::Fault::Lock);
    EXPECT_FALSE(reload_sound_buffer(buffer, "Wave1"));
    buffer->Release();
}

}  // namespace
}  // namespace sound_test
