// Sound objects: their block and slots, the choice of buffer, play, stop and
// the controls, with every failure driven through the platform.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>

#include "sound/sound_entry.h"
#include "tests/sound/device_fixture.h"

namespace sound_test {
namespace {

using namespace std::chrono_literals;

// Copies the pointers from the first slot up to buffer_count into a vector. The braces pick the
// constructor that takes a start and an end, since a pointer to a slot cannot itself be an
// element. The copy takes no references, so it must not be used to reach a buffer once the object
// is destroyed.
std::vector<IDirectSoundBuffer*> slots_of(SoundObject* object) {
    IDirectSoundBuffer** slots = sound_object_slots(object);
    return {slots, slots + object->buffer_count};
}

// The index is not checked here, so it must lie below the object's buffer_count. The slot itself
// may hold null when its buffer could not be made.
IDirectSoundBuffer* slot(SoundObject* object, std::size_t index) {
    return sound_object_slots(object)[index];
}

// The block of an object: its header, then one pointer per slot.
std::size_t block_bytes(std::size_t slots) {
    // With 8-byte pointers, three slots add 24 bytes to the header. The tests compare this sum
    // with the size in the logged LocalAlloc call.
    return sizeof(SoundObject) + slots * sizeof(IDirectSoundBuffer*);
}

// The log identifies objects by this name, so the expected call texts are built from it.
std::string name_of(IDirectSoundBuffer* buffer) {
    return platform::object_name(buffer);
}

// Asks the platform rather than the sound object, so a wrong return value from play or stop cannot
// hide what the buffer is really doing.
bool playing(IDirectSoundBuffer* buffer) {
    return platform::sound_buffer_state(buffer).playing;
}

class SoundObjects : public DeviceTest {
  protected:
    // Made with the log cleared afterwards, so a test sees only its own calls.
    SoundObject* made(const char* name, std::int32_t count) {
        // A fault meant for creation has to be injected before this call, and one meant for play
        // after it. The result may be null and is handed on unchecked.
        SoundObject* object = create_sound_object(device, name, count);
        platform::clear_call_log();
        return object;
    }
};

TEST_F(SoundObjects, CountBelowOneGivesOneBuffer) {
    for (const std::int32_t count : {0, -5}) {
        SCOPED_TRACE(count);
        // The allocation check below expects exactly one entry, so the entries of the previous
        // round have to go.
        platform::clear_call_log();
        SoundObject* object = create_sound_object(device, "Wave1", count);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->buffer_count, 1);
        EXPECT_EQ(object->current, 0);
        // The object points at the samples where they lie in the resource and keeps no copy of its
        // own, which is why the single block needs room for the header and the slot alone.
        EXPECT_EQ(object->wave_data, click_in_resource());
        EXPECT_EQ(object->wave_size, 127u);
        EXPECT_NE(slot(object, 0), nullptr);
        // One zero-filled block: the header and one slot.
        EXPECT_EQ(
            calls_named("LocalAlloc"),
            (std::vector<std::string>{"LocalAlloc(0x40, " + std::to_string(block_bytes(1)) + ")"}));
        destroy_sound_object(object);
    }
}

// The slots lie in the object's block straight after the header, within the
// bytes asked of the heap, and hold the buffers made in slot order.
TEST_F(SoundObjects, SlotsFollowTheHeaderInTheBlock) {
    SoundObject* object = create_sound_object(device, "Wave1", 3);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(
        calls_named("LocalAlloc"),
        (std::vector<std::string>{"LocalAlloc(0x40, " + std::to_string(block_bytes(3)) + ")"}));
    // Both addresses are viewed as bytes so that their difference counts bytes and can be compared
    // with sizeof.
    const auto* block = reinterpret_cast<const BYTE*>(object);
    const auto* slots = reinterpret_cast<const BYTE*>(sound_object_slots(object));
    EXPECT_EQ(slots - block, static_cast<std::ptrdiff_t>(sizeof(SoundObject)));
    // The object's three buffers are the whole list of live ones, so comparing the two vectors
    // checks both the pointers and the order in which they were made.
    EXPECT_EQ(slots_of(object), platform::live_sound_buffer_list());
    destroy_sound_object(object);
}

TEST_F(SoundObjects, FurtherSlotsAreDuplicatesOfTheFirst) {
    SoundObject* object = create_sound_object(device, "Wave1", 3);
    ASSERT_NE(object, nullptr);
    const auto slots = slots_of(object);
    EXPECT_EQ(calls_named("CreateSoundBuffer").size(), 1u);
    // Both duplications name slot 0 as their source. The third slot is copied from the first, not
    // from the second, so the same text is expected twice.
    const std::string duplicate =
        platform::object_name(device) + ".DuplicateSoundBuffer(" + name_of(slots[0]) + ", out)";
    EXPECT_EQ(calls_named("DuplicateSoundBuffer"),
              (std::vector<std::string>{duplicate, duplicate}));
    for (IDirectSoundBuffer* slot : slots) {
        EXPECT_EQ(platform::sound_buffer_contents(slot), click_samples);
        // One reference per buffer means that the single Release in the destroy below is enough to
        // free it.
        EXPECT_EQ(platform::sound_references(slot), 1u);
    }
    // The names are collected while the buffers are still alive. LocalFree comes last because the
    // slots lie inside the block: freeing it earlier would lose the pointers that still need a
    // Release.
    const std::vector<std::string> releases = {name_of(slots[0]) + ".Release",
                                               name_of(slots[1]) + ".Release",
                                               name_of(slots[2]) + ".Release", "LocalFree"};
    platform::clear_call_log();
    destroy_sound_object(object);
    EXPECT_EQ(methods(), releases);
}

TEST_F(SoundObjects, FailedDuplicateIsReplacedByAFreshBuffer) {
    // The fault hits the duplication for slot 1 alone. Slot 0 and the replacement for slot 1 make
    // two creations; the failed attempt and the good one for slot 2 make two duplications.
    platform::inject_fault(platform::Fault::DuplicateSoundBuffer);
    SoundObject* object = create_sound_object(device, "Wave1", 3);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(calls_named("CreateSoundBuffer").size(), 2u);
    EXPECT_EQ(calls_named("DuplicateSoundBuffer").size(), 2u);
    for (IDirectSoundBuffer* slot : slots_of(object)) {
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(platform::sound_buffer_contents(slot), click_samples);
    }
    destroy_sound_object(object);
}

TEST_F(SoundObjects, DuplicateAndReplacementBothFailingDestroysTheObject) {
    // The second argument is the number of calls let through first. Creation 0 fills slot 0 and
    // duplication 0 fills slot 1; then duplication 1 and creation 1 both fail for slot 2.
    platform::inject_fault(platform::Fault::DuplicateSoundBuffer, 1);  // the third slot's
    platform::inject_fault(platform::Fault::CreateSoundBuffer, 1);     // its replacement
    EXPECT_EQ(create_sound_object(device, "Wave1", 3), nullptr);
    // The two buffers already made are released and the block is freed, so a failure part way
    // leaves nothing for the caller to clean up.
    EXPECT_EQ(platform::live_sound_buffers(), 0u);
    EXPECT_EQ(calls_named("LocalFree").size(), 1u);
}

// A first slot that cannot be made is tolerated and left null, unlike a later slot, whose failure
// brings the whole object down.
TEST_F(SoundObjects, NullFirstSlotMakesEveryOtherSlotAfresh) {
    platform::inject_fault(platform::Fault::CreateSoundBuffer);
    SoundObject* object = create_sound_object(device, "Wave1", 3);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(slot(object, 0), nullptr);
    EXPECT_NE(slot(object, 1), nullptr);
    EXPECT_NE(slot(object, 2), nullptr);
    // A null first slot counts as a failed duplication: the device is not asked.
    EXPECT_TRUE(calls_named("DuplicateSoundBuffer").empty());
    destroy_sound_object(object);
}

TEST_F(SoundObjects, NullFirstSlotPlaysNothingAndStopsNothing) {
    platform::inject_fault(platform::Fault::CreateSoundBuffer);
    SoundObject* object = made("Wave1", 1);
    ASSERT_NE(object, nullptr);
    // Play reports false because there is no buffer to start, while stop reports true because the
    // object exists, even though it had nothing to stop.
    EXPECT_FALSE(play_sound_object(object, 0));
    EXPECT_TRUE(stop_sound_object(object));
    EXPECT_TRUE(platform::call_log().empty());
    destroy_sound_object(object);
}

// The two halves together fix the order of creation: the resource is found first, then the block
// is allocated, then the buffers are made. A failure at one step leaves the later ones untried.
TEST_F(SoundObjects, NoMemoryOrNoResourceGivesNoObject) {
    platform::inject_fault(platform::Fault::LocalAlloc);
    EXPECT_EQ(create_sound_object(device, "Wave1", 1), nullptr);
    EXPECT_TRUE(calls_named("CreateSoundBuffer").empty());

    platform::clear_call_log();
    EXPECT_EQ(create_sound_object(device, "Wave9", 1), nullptr);
    EXPECT_TRUE(calls_named("LocalAlloc").empty());
}

TEST_F(SoundObjects, NullObjectIsRefusedQuietly) {
    EXPECT_EQ(get_free_buffer(nullptr), nullptr);
    EXPECT_FALSE(play_sound_object(nullptr, 0));
    // False here means that there was no object. An object whose slots are null gives true.
    EXPECT_FALSE(stop_sound_object(nullptr));
    destroy_sound_object(nullptr);
    EXPECT_TRUE(platform::call_log().empty());
}

TEST_F(SoundObjects, PlayCostsOneStatusQueryAndOnePlay) {
    SoundObject* object = made("Wave1", 1);
    IDirectSoundBuffer* buffer = slot(object, 0);
    EXPECT_TRUE(play_sound_object(object, 0));
    // One status answer serves both questions, whether the buffer is playing and whether it is
    // lost. The last Play argument holds the flags: 0x0 plays once, 0x1 loops.
    EXPECT_EQ(platform::call_texts(),
              (std::vector<std::string>{name_of(buffer) + ".GetStatus(out)",
                                        name_of(buffer) + ".Play(0, 0, 0x0)"}));
    EXPECT_TRUE(playing(buffer));
    destroy_sound_object(object);
}

TEST_F(SoundObjects, PlayingOneBufferObjectIsNotRestarted) {
    SoundObject* object = made("Wave1", 1);
    IDirectSoundBuffer* buffer = slot(object, 0);
    ASSERT_TRUE(play_sound_object(object, 0));
    platform::advance_sound_clock(2ms);  // the click lasts 5.76 ms
    const DWORD position = platform::sound_buffer_state(buffer).position;
    platform::clear_call_log();

    // With one buffer there is no other to turn to, so a busy object refuses the play instead of
    // cutting its own sound short.
    EXPECT_FALSE(play_sound_object(object, 0));
    EXPECT_EQ(methods(), (std::vector<std::string>{name_of(buffer) + ".GetStatus"}));
    EXPECT_TRUE(playing(buffer));
    // The clock has not been advanced since the position was read, so a difference here would mean
    // that the buffer had been restarted or moved.
    EXPECT_EQ(platform::sound_buffer_state(buffer).position, position);

    // Once the click has ended it plays again, from its start.
    platform::advance_sound_clock(4ms);
    // 2 ms and 4 ms make 6 ms, just past the 5.76 ms of the click.
    EXPECT_FALSE(playing(buffer));
    EXPECT_TRUE(play_sound_object(object, 0));
    EXPECT_EQ(platform::sound_buffer_state(buffer).position, 0u);
    destroy_sound_object(object);
}

TEST_F(SoundObjects, LoopIsRefusedOnAMultiBufferObject) {
    SoundObject* object = made("Wave2", 2);
    // The empty log shows that the refusal comes before a buffer is chosen, without even a status
    // query.
    EXPECT_FALSE(play_sound_object(object, DSBPLAY_LOOPING));
    EXPECT_TRUE(platform::call_log().empty());
    destroy_sound_object(object);
}

TEST_F(SoundObjects, LoopAskedAgainKeepsLooping) {
    SoundObject* object = made("Wave2", 1);
    IDirectSoundBuffer* buffer = slot(object, 0);
    ASSERT_TRUE(play_sound_object(object, DSBPLAY_LOOPING));
    platform::advance_sound_clock(10s);  // fifty times round the 0.2 s loop
    // False says that nothing was started by this call, not that the object is silent: the loop
    // goes on underneath.
    EXPECT_FALSE(play_sound_object(object, DSBPLAY_LOOPING));
    const platform::SoundBufferState state = platform::sound_buffer_state(buffer);
    EXPECT_TRUE(state.playing);
    EXPECT_TRUE(state.looping);
    destroy_sound_object(object);
}

TEST_F(SoundObjects, WithAllThreeBuffersPlayingTheNextOneIsCutOffAndReplayed) {
    SoundObject* object = made("Wave2", 3);
    const auto slots = slots_of(object);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(play_sound_object(object, 0));
        // Three steps of 10 ms are far shorter than the 0.2 s wave, so the first buffer is still
        // sounding when the fourth play comes.
        platform::advance_sound_clock(10ms);
    }
    ASSERT_TRUE(playing(slots[0]) && playing(slots[1]) && playing(slots[2]));
    // The first play finds slot 0 idle and uses it; the next two find the current slot busy and
    // move on by one, to 1 and then 2.
    EXPECT_EQ(object->current, 2);
    platform::clear_call_log();

    EXPECT_TRUE(play_sound_object(object, 0));
    // The search looks at the current slot, 2, then at the one after it, which wraps round to 0.
    // That one is busy too, so it is stopped, rewound and played. Slot 1 is not queried.
    EXPECT_EQ(platform::call_texts(),
              (std::vector<std::string>{
                  name_of(slots[2]) + ".GetStatus(out)", name_of(slots[0]) + ".GetStatus(out)",
                  name_of(slots[0]) + ".Stop()", name_of(slots[0]) + ".SetCurrentPosition(0)",
                  name_of(slots[0]) + ".Play(0, 0, 0x0)"}));
    EXPECT_EQ(object->current, 0);
    EXPECT_EQ(platform::sound_buffer_state(slots[0]).position, 0u);
    EXPECT_TRUE(playing(slots[1]) && playing(slots[2]));
    destroy_sound_object(object);
}

TEST_F(SoundObjects, StopRewindsSoTheNextPlayStartsAtTheBeginning) {
    SoundObject* object = made("Wave2", 1);
    IDirectSoundBuffer* buffer = slot(object, 0);
    ASSERT_TRUE(play_sound_object(object, DSBPLAY_LOOPING));
    // 150 ms falls inside the 0.2 s loop. A whole multiple such as 200 ms would bring the position
    // back to 0 and the rewind would prove nothing.
    platform::advance_sound_clock(150ms);
    EXPECT_GT(platform::sound_buffer_state(buffer).position, 0u);
    platform::clear_call_log();

    EXPECT_TRUE(stop_sound_object(object));
    // DirectSound's Stop leaves the position where it was, so without the second call the next
    // play would go on from the middle of the wave.
    EXPECT_EQ(platform::call_texts(),
              (std::vector<std::string>{name_of(buffer) + ".Stop()",
                                        name_of(buffer) + ".SetCurrentPosition(0)"}));
    EXPECT_FALSE(playing(buffer));
    EXPECT_EQ(platform::sound_buffer_state(buffer).position, 0u);
    ASSERT_TRUE(play_sound_object(object, DSBPLAY_LOOPING));
    EXPECT_EQ(platform::sound_buffer_state(buffer).position, 0u);
    destroy_sound_object(object);
}

TEST_F(SoundObjects, StopReachesEverySlotAndSkipsNullOnes) {
    platform::inject_fault(platform::Fault::CreateSoundBuffer);
    SoundObject* object = made("Wave2", 3);
    ASSERT_EQ(slot(object, 0), nullptr);
    EXPECT_TRUE(stop_sound_object(object));
    // Stop asks for no status first: idle buffers get the same two calls as playing ones.
    EXPECT_EQ(
        methods(),
        (std::vector<std::string>{
            name_of(slot(object, 1)) + ".Stop", name_of(slot(object, 1)) + ".SetCurrentPosition",
            name_of(slot(object, 2)) + ".Stop", name_of(slot(object, 2)) + ".SetCurrentPosition"}));
    destroy_sound_object(object);
}

TEST_F(SoundObjects, LostBufferIsRestoredAndRefilledBeforeItPlays) {
    SoundObject* object = made("Wave1", 1);
    IDirectSoundBuffer* buffer = slot(object, 0);
    platform::lose_sound_buffer(buffer);

    EXPECT_TRUE(play_sound_object(object, 0));
    const std::string name = name_of(buffer);
    // Restore gives a lost buffer its memory back but not its samples, so they are written again
    // between Lock and Unlock. Playing before that would sound whatever the memory held.
    EXPECT_EQ(methods(),
              (std::vector<std::string>{name + ".GetStatus", name + ".Restore", name + ".Lock",
                                        name + ".Unlock", name + ".Play"}));
    EXPECT_EQ(platform::sound_buffer_contents(buffer), click_samples);
    EXPECT_TRUE(playing(buffer));
    destroy_sound_object(object);
}

TEST_F(SoundObjects, LostBufferThatCannotComeBackPlaysNothing) {
    for (const platform::Fault fault : {platform::Fault::Restore, platform::Fault::Lock}) {
        SoundObject* object = made("Wave1", 1);
        platform::lose_sound_buffer(slot(object, 0));
        // Set after the object is made, so that the fault is spent on the recovery and not on the
        // creation.
        platform::inject_fault(fault);
        EXPECT_FALSE(play_sound_object(object, 0));
        EXPECT_TRUE(calls_named("Play").empty());
        destroy_sound_object(object);
    }
}

// A failed status query counts as neither playing nor lost, whatever word it
// leaves behind.
TEST_F(SoundObjects, FailedStatusQueryCountsAsSilent) {
    SoundObject* object = made("Wave2", 1);
    ASSERT_TRUE(play_sound_object(object, DSBPLAY_LOOPING));
    platform::inject_fault(platform::Fault::GetStatus);
    platform::clear_call_log();
    // The loop is in fact still running, yet the play goes through and gives true. With a status
    // query that works, the same call gives false.
    EXPECT_TRUE(play_sound_object(object, DSBPLAY_LOOPING));
    const std::string name = name_of(slot(object, 0));
    EXPECT_EQ(methods(), (std::vector<std::string>{name + ".GetStatus", name + ".Play"}));
    destroy_sound_object(object);
}

TEST_F(SoundObjects, FailedPlayIsFalse) {
    SoundObject* object = made("Wave1", 1);
    platform::inject_fault(platform::Fault::Play);
    // The buffer was free and the device itself refused, so false covers this case as well as a
    // busy buffer and a null object.
    EXPECT_FALSE(play_sound_object(object, 0));
    EXPECT_FALSE(playing(slot(object, 0)));
    destroy_sound_object(object);
}

// The three controls hold their values to their ranges.
struct ControlCase {
    // Also becomes part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    void (*set)(SoundEntry*, std::int64_t);
    // Wide enough for both signed pans and volumes and unsigned frequencies; each row's function
    // casts it back to the type its control takes.
    std::int64_t value;
    // Written without the buffer's name, which the test puts in front because it is known only
    // once the object exists.
    const char* call;  // the platform call it makes
};

// Lets GoogleTest print a failing row by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const ControlCase& row) {
    return out << row.name;
}

// The ranges are -10000 to 10000 for pan, -10000 to 0 for volume and 100 to 100000 for frequency.
// A value outside is moved to the nearer end, not refused: a pan of 10001 is sent as 10000.
const ControlCase kControlCases[] = {
    {"PanInRange", [](SoundEntry* e, std::int64_t v) { set_sound_entry_pan(e, LONG(v)); }, -2500,
     "SetPan(-2500)"},
    {"PanAboveRight", [](SoundEntry* e, std::int64_t v) { set_sound_entry_pan(e, LONG(v)); }, 10001,
     "SetPan(10000)"},
    {"PanBelowLeft", [](SoundEntry* e, std::int64_t v) { set_sound_entry_pan(e, LONG(v)); }, -99999,
     "SetPan(-10000)"},
    {"VolumeInRange", [](SoundEntry* e, std::int64_t v) { set_sound_entry_volume(e, LONG(v)); },
     -600, "SetVolume(-600)"},
    {"VolumeAboveFull", [](SoundEntry* e, std::int64_t v) { set_sound_entry_volume(e, LONG(v)); },
     1, "SetVolume(0)"},
    {"VolumeBelowSilent", [](SoundEntry* e, std::int64_t v) { set_sound_entry_volume(e, LONG(v)); },
     -10001, "SetVolume(-10000)"},
    {"FrequencyInRange",
     [](SoundEntry* e, std::int64_t v) { set_sound_entry_frequency(e, DWORD(v)); }, 44100,
     "SetFrequency(44100)"},
    {"FrequencyBelowLowest",
     [](SoundEntry* e, std::int64_t v) { set_sound_entry_frequency(e, DWORD(v)); }, 99,
     "SetFrequency(100)"},
    {"FrequencyAboveHighest",
     [](SoundEntry* e, std::int64_t v) { set_sound_entry_frequency(e, DWORD(v)); }, 100001,
     "SetFrequency(100000)"},
    // Compared unsigned: a "negative" frequency is a very high one.
    {"FrequencyComparedUnsigned",
     [](SoundEntry* e, std::int64_t v) { set_sound_entry_frequency(e, DWORD(v)); }, 0xFFFFFFFF,
     "SetFrequency(100000)"},
};

// Takes the parameter interface alone, because DeviceTest already brings in GoogleTest's Test
// base; TestWithParam would bring in a second one.
class SoundControls : public DeviceTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(SoundControls, HoldTheValueToTheControlsRange) {
    SoundEntry entry = {.name = "Wave1", .handle = create_sound_object(device, "Wave1", 1)};
    platform::clear_call_log();
    GetParam().set(&entry, GetParam().value);
    const std::string name = name_of(slot(entry.handle, 0));
    // A control first picks a free buffer, as play does, which explains the status query ahead of
    // the one call that sets the value.
    EXPECT_EQ(platform::call_texts(),
              (std::vector<std::string>{name + ".GetStatus(out)", name + "." + GetParam().call}));
    // The entry is a local made by hand, so the test has to destroy the object behind its handle
    // itself.
    destroy_sound_object(entry.handle);
}

INSTANTIATE_TEST_SUITE_P(Values, SoundControls, ::testing::ValuesIn(kControlCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundObjects, ControlsDoNothingOnAPlayingOneBufferObject) {
    SoundEntry entry = {.name = "Wave2", .handle = create_sound_object(device, "Wave2", 1)};
    ASSERT_TRUE(play_sound_entry(&entry, DSBPLAY_LOOPING));
    platform::clear_call_log();
    set_sound_entry_pan(&entry, 100);
    set_sound_entry_volume(&entry, -100);
    set_sound_entry_frequency(&entry, 8000);
    // Three queries and three calls in total mean that no Set call was made. Each control found
    // its one buffer busy and gave up, so a sound already playing keeps its pan, volume and
    // frequency.
    EXPECT_EQ(calls_named("GetStatus").size(), 3u);
    EXPECT_EQ(platform::call_log().size(), 3u);
    destroy_sound_object(entry.handle);
}

}  // namespace
}  // namespace sound_test
