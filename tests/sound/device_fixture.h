// A sound device and a module with the two sounds, for the tests of
// buffers and sound objects: "Wave1" a 127-byte click, "Wave2" a short
// loop, and a few resources that are not what they should be.
#pragma once

#include <cstddef>

#include "platform/dsound.h"
#include "sound/sound_context.h"
#include "tests/sound/sound_fixture.h"
#include "tests/sound/test_module.h"

namespace sound_test {

// Where the samples start in an image laid out as the modules' are.
inline constexpr std::size_t kSamplesOffset = 56;

class DeviceTest : public SoundTest {
  protected:
    const Bytes click_samples = ramp(127);
    const Bytes loop_samples = ramp(4410, 3);  // 0.2 s of 16-bit mono at 11025
    TestModule module{{
        {.name = "WAVE1", .image = click_image(click_samples)},
        {.name = "WAVE2", .image = loop_image(loop_samples)},
        {.name = "BROKEN", .image = Bytes(64, 'x')},
        {.name = "NODATA", .image = riff_image({{.id = "fmt ", .body = pcm_format(1, 22050, 8)}})},
    }};
    IDirectSound* device = nullptr;

    void SetUp() override {
        SoundTest::SetUp();
        sound_context = SoundContext{.device = nullptr, .module = nullptr, .table = nullptr};
        ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
        ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
        sound_context.module = module.handle();
        platform::clear_call_log();
    }

    void TearDown() override {
        if (device != nullptr) device->Release();
        SoundTest::TearDown();
    }

    const std::uint8_t* click_in_resource() const { return module.image("WAVE1") + kSamplesOffset; }
};

}  // namespace sound_test
