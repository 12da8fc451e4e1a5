// Looking up WAVE resources by name: the platform calls made, names in any
// case, the outputs after each kind of failure, and the resource's real
// size bounding the walk.
#include <gtest/gtest.h>

#include "sound/wave_resource.h"
#include "tests/sound/sound_fixture.h"
#include "tests/sound/test_module.h"

namespace sound_test {
namespace {

class WaveLookup : public SoundTest {
  protected:
    // The samples are declared ahead of module because members are initialized in declaration
    // order and module's initializer reads them.
    const Bytes click_samples = ramp(127);
    const Bytes loop_samples = ramp(400, 9);
    TestModule module{{{.name = "WAVE1", .image = click_image(click_samples)},
                       {.name = "WAVE2", .image = loop_image(loop_samples)}}};

    // The outputs start as 1, neither null nor zero, so a test that expects cleared values fails
    // if the lookup leaves them untouched. The pointers are only compared until a lookup succeeds,
    // as address 1 can't be read.
    struct Outputs {
        const WAVEFORMATEX* format = reinterpret_cast<const WAVEFORMATEX*>(1);
        const BYTE* samples = reinterpret_cast<const BYTE*>(1);
        DWORD size = 1;
    };

    bool find(const char* name, Outputs& out) {
        return find_wave_resource(module.handle(), name, &out.format, &out.samples, &out.size);
    }
};

TEST_F(WaveLookup, FindsNamesWhateverTheirCase) {
    for (const char* name : {"Wave1", "wave1", "WAVE1", "wAvE1"}) {
        SCOPED_TRACE(name);
        Outputs out;
        ASSERT_TRUE(find(name, out));
        // The samples start at 56: 12 bytes of RIFF header, 24 for the format chunk, 12 for the
        // fact chunk and 8 for the data chunk's id and length. Comparing addresses also shows that
        // the result points into the image rather than at a copy.
        EXPECT_EQ(out.samples, module.image("WAVE1") + 56);
        EXPECT_EQ(out.size, 127u);
        EXPECT_EQ(out.format->nSamplesPerSec, 22050u);
    }
    Outputs out;
    ASSERT_TRUE(find("Wave2", out));
    EXPECT_EQ(out.size, 400u);
    EXPECT_EQ(out.format->wBitsPerSample, 16);
}

TEST_F(WaveLookup, MakesTheResourceCallsInOrder) {
    Outputs out;
    ASSERT_TRUE(find("Wave1", out));
    const auto log = platform::call_log();
    ASSERT_EQ(log.size(), 4u);
    const std::string handle = platform::pointer_text(module.handle());
    EXPECT_EQ(log[0].text(), "FindResourceA(" + handle + ", \"Wave1\", #10)");
    // The handle that FindResourceA returned must be the one passed on to both LoadResource and
    // SizeofResource.
    const std::string resource = platform::pointer_text(reinterpret_cast<void*>(log[0].result));
    EXPECT_EQ(log[1].text(), "LoadResource(" + handle + ", " + resource + ")");
    EXPECT_EQ(log[2].method, "LockResource");
    EXPECT_EQ(log[3].text(), "SizeofResource(" + handle + ", " + resource + ")");
}

TEST_F(WaveLookup, MissingNameIsFalseWithOutputsCleared) {
    Outputs out;
    EXPECT_FALSE(find("Wave3", out));
    EXPECT_EQ(out.format, nullptr);
    EXPECT_EQ(out.samples, nullptr);
    EXPECT_EQ(out.size, 0u);
    // The lookup must stop at the failed search, with no attempt to load or measure.
    EXPECT_EQ(methods(), (std::vector<std::string>{"FindResourceA"}));
}

// A resource found but not loaded, locked or measured: the lookup is still
// true, and the outputs stay cleared.
struct LookupFault {
    const char* name;
    platform::Fault fault;
    // What the lookup returns under the fault: false only where the search itself fails.
    bool result;
};

// Lets a failing case be printed by its row's name.
std::ostream& operator<<(std::ostream& out, const LookupFault& row) {
    return out << row.name;
}

class WaveLookupFaults : public WaveLookup, public ::testing::WithParamInterface<LookupFault> {};

TEST_P(WaveLookupFaults, ReportsTheResourceAndClearsTheOutputs) {
    // The fault has to be set before the lookup. The name asked for does exist, so a false result
    // can come only from the fault.
    platform::inject_fault(GetParam().fault);
    Outputs out;
    EXPECT_EQ(find("Wave1", out), GetParam().result);
    EXPECT_EQ(out.format, nullptr);
    EXPECT_EQ(out.samples, nullptr);
    EXPECT_EQ(out.size, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WaveLookupFaults,
    ::testing::Values(LookupFault{"FindFails", platform::Fault::FindResource, false},
                      LookupFault{"LoadFails", platform::Fault::LoadResource, true},
                      LookupFault{"LockFails", platform::Fault::LockResource, true},
                      LookupFault{"SizeUnknown", platform::Fault::SizeofResource, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The walk stops at the resource's real size, not at what the image claims:
// a resource cut short before its samples end yields no samples.
TEST_F(WaveLookup, ResourceSizeBoundsTheWalk) {
    const Bytes image = click_image(ramp(127));
    // The format body ends at byte 36, inside the 100 reported, so it is still found. The samples
    // run from 56 to 183 and cross the limit, so none are given, not even the part that fits.
    TestModule cut{{{.name = "WAVE1", .image = image, .reported_size = 100}}};
    Outputs out;
    EXPECT_TRUE(find_wave_resource(cut.handle(), "Wave1", &out.format, &out.samples, &out.size));
    EXPECT_NE(out.format, nullptr);
    EXPECT_EQ(out.samples, nullptr);
    EXPECT_EQ(out.size, 0u);
}

// Each output pointer may be null independently of the others, and with all three null the call
// still tells whether the resource exists.
TEST_F(WaveLookup, OutputsMayBeLeftOut) {
    DWORD size = 0;
    EXPECT_TRUE(find_wave_resource(module.handle(), "Wave2", nullptr, nullptr, &size));
    EXPECT_EQ(size, 400u);
    EXPECT_TRUE(find_wave_resource(module.handle(), "Wave2", nullptr, nullptr, nullptr));
}

}  // namespace
}  // namespace sound_test
