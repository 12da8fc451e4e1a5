// Both sound modules with and without a sound device: installed, clicked and
// killed as the host does, the switch and the selector change either way.
// It runs twice: with a device (under Wine, ALSA's null device) and without
// one (under Wine, an ALSA default device that does not exist; natively, a
// device that cannot be created). GAUGE_SOUND_DEVICE says which: "present"
// or "absent".
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "host/gauge/gauge.h"
#include "host/variables/variable_store.h"
#include "platform/dsound.h"
#include "tests/support/deliverables.h"

#if !defined(_WIN32)
#include "platform/faults.h"
#endif

namespace {

bool device_expected() {
    const char* setting = std::getenv("GAUGE_SOUND_DEVICE");
    return setting == nullptr || std::string(setting) != "absent";
}

class SoundDevice : public testing::Test {
  protected:
    void SetUp() override {
#if !defined(_WIN32)
        platform::clear_faults();
        if (!device_expected()) {
            platform::inject_fault(platform::Fault::DirectSoundCreate, 0, platform::kEveryTime);
        }
#endif
    }
    void TearDown() override {
        host::variables().reset();
#if !defined(_WIN32)
        platform::clear_faults();
#endif
    }
};

// The environment is what the run says it is.
TEST_F(SoundDevice, IsThereOnlyWhenExpected) {
    IDirectSound* device = nullptr;
    const HRESULT result = DirectSoundCreate(nullptr, &device, nullptr);
    EXPECT_EQ(SUCCEEDED(result), device_expected()) << std::hex << result;
    if (device != nullptr) {
        EXPECT_EQ(device->Release(), 0u);
    }
}

TEST_F(SoundDevice, CabinSwitchInstallsTogglesAndKills) {
    const std::unique_ptr<host::Gauge> gauge =
        host::Gauge::open(gauge_tests::module_path("cabin_sound"));
    const ELEMENT_HEADER* lever = gauge->face()->next_element[0];
    gauge->start();
    for (const int frame : {1, 0, 1}) {
        EXPECT_EQ(gauge->click(14, 23), 0);
        gauge->update();
        EXPECT_EQ(gauge->icon_frame(lever), frame);
    }
    // Killed while on and installed again: on, and the clicks go on from there.
    gauge->kill();
    gauge->install();
    gauge->initialize();
    gauge->update();
    EXPECT_EQ(gauge->icon_frame(lever), 1);
    EXPECT_EQ(gauge->click(0, 0), 0);
    gauge->update();
    EXPECT_EQ(gauge->icon_frame(lever), 0);
    gauge->kill();
    EXPECT_FALSE(gauge->installed());
}

TEST_F(SoundDevice, FuelSelectorInstallsTurnsAndKills) {
    const std::unique_ptr<host::Gauge> gauge =
        host::Gauge::open(gauge_tests::module_path("fuel_gauge"));
    const ELEMENT_HEADER* selector = gauge->face()->next_element[0];
    const ELEMENT_HEADER* needle = selector->next_element[1];
    // Label 1 lower left, 2 left, 3 upper left, 4 upper right, 5 right, 6 lower right.
    const int label_x[] = {108, 54, 108, 179, 234, 179};
    const int label_y[] = {355, 282, 210, 210, 282, 355};
    gauge->start();
    host::variables().set(293, 8388600.0);
    host::variables().set(294, 64.0);
    for (int position = 5; position >= 0; --position) {
        EXPECT_EQ(gauge->click(label_x[position], label_y[position]), 1);
        gauge->update();
        EXPECT_EQ(gauge->icon_frame(selector), position);
    }
    EXPECT_EQ(gauge->click(label_x[2], label_y[2]), 1);
    gauge->update();
    EXPECT_EQ(gauge->shown_value(needle), 64.0);
    gauge->kill();
    gauge->install();
    gauge->initialize();
    gauge->update();
    EXPECT_EQ(gauge->icon_frame(selector), 2);
    gauge->kill();
}

}  // namespace
