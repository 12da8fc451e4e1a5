// The native DirectSound itself: buffers that keep time by the sound clock,
// duplicates that share samples, reference counts, loss and restore, the
// refusals each method makes, and the mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "platform/mixer.h"
#include "tests/sound/sound_fixture.h"
#include "tests/sound/wave_image.h"

namespace sound_test {
namespace {

using namespace std::chrono_literals;

// Drives the DirectSound interfaces as a host would and checks status, cursors, samples, reference
// counts and error codes. Time is moved by hand, through advance_sound_clock or mix_sound, so
// positions can be stated to the frame. NativeDirectSound makes a device for each test, and make,
// write and status do the usual steps with a buffer; the tables of first writes and refusals and
// the mixer tests build on the same fixture. Tests release their own buffers and check that the
// count reaches 0. kFlags asks for the volume, pan, frequency and 3D controls those calls need.
constexpr DWORD kFlags = DSBCAPS_STATIC | DSBCAPS_CTRL3D | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN |
                         DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;

// The derived fields have to agree with the others, or the buffer is refused with DSERR_BADFORMAT.
// For 16-bit mono at 11025 a block is 1 * 16 / 8 = 2 bytes and a second 22050 bytes.
WAVEFORMATEX pcm(WORD channels, DWORD rate, WORD bits) {
    const WORD align = channels * bits / 8;
    return WAVEFORMATEX{.wFormatTag = WAVE_FORMAT_PCM,
                        .nChannels = channels,
                        .nSamplesPerSec = rate,
                        .nAvgBytesPerSec = rate * align,
                        .nBlockAlign = align,
                        .wBitsPerSample = bits,
                        .cbSize = 0};
}

class NativeDirectSound : public SoundTest {
  protected:
    IDirectSound* device = nullptr;
    // The click has one byte to a frame and the loop two, so byte positions equal frame numbers
    // only for the click.
    WAVEFORMATEX click_format = pcm(1, 22050, 8);
    WAVEFORMATEX loop_format = pcm(1, 11025, 16);

    void SetUp() override {
        SoundTest::SetUp();
        ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
        ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
    }

    void TearDown() override {
        // Null when a test has given up the device itself, or when SetUp could not create one:
        // googletest runs TearDown then too. The expected 0 catches an extra reference left on the
        // device.
        if (device != nullptr) {
            EXPECT_EQ(device->Release(), 0u);
        }
        SoundTest::TearDown();
    }

    // The test owns the one reference it gets and has to release it. Failure is recorded with
    // EXPECT because ASSERT needs a function that returns void.
    IDirectSoundBuffer* make(WAVEFORMATEX& format, DWORD bytes, DWORD flags = kFlags) {
        // The older, shorter layout of the description; dwSize tells the callee which layout is
        // behind the cast pointer.
        DSBUFFERDESC1 description = {.dwSize = sizeof(DSBUFFERDESC1),
                                     .dwFlags = flags,
                                     .dwBufferBytes = bytes,
                                     .dwReserved = 0,
                                     .lpwfxFormat = &format};
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(device->CreateSoundBuffer(reinterpret_cast<LPCDSBUFFERDESC>(&description),
                                            &buffer, nullptr),
                  DS_OK);
        return buffer;
    }

    // Fills the buffer from its start through a lock that takes no second region, so the bytes
    // must fit and no split may be set up for this lock. An ASSERT here ends write, not the test
    // that called it.
    static void write(IDirectSoundBuffer* buffer, const Bytes& bytes) {
        void* region = nullptr;
        DWORD length = 0;
        ASSERT_EQ(buffer->Lock(0, static_cast<DWORD>(bytes.size()), &region, &length, nullptr,
                               nullptr, 0),
                  DS_OK);
        std::copy(bytes.begin(), bytes.end(), static_cast<BYTE*>(region));
        ASSERT_EQ(buffer->Unlock(region, length, nullptr, 0), DS_OK);
    }

    static DWORD status(IDirectSoundBuffer* buffer) {
        DWORD value = 0;
        EXPECT_EQ(buffer->GetStatus(&value), DS_OK);
        return value;
    }
};

// 127 frames at 22050 per second end 127 / 22050 s = 5759637.19 ns after the start.
TEST_F(NativeDirectSound, OneShotBufferStopsWhenItsSoundEnds) {
    IDirectSoundBuffer* buffer = make(click_format, 127);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(status(buffer), DSBSTATUS_PLAYING);
    // 5759637 ns * 22050 / 1e9 = 126.999996 frames: the last frame is still sounding.
    platform::advance_sound_clock(5759637ns);
    EXPECT_EQ(status(buffer), DSBSTATUS_PLAYING);
    DWORD play = 0;
    DWORD write_cursor = 0;
    ASSERT_EQ(buffer->GetCurrentPosition(&play, &write_cursor), DS_OK);
    EXPECT_EQ(play, 126u);
    // One more nanosecond makes 127.00002 frames, past the end.
    platform::advance_sound_clock(1ns);
    EXPECT_EQ(status(buffer), 0u);
    ASSERT_EQ(buffer->GetCurrentPosition(&play, nullptr), DS_OK);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(buffer->Release(), 0u);
}

TEST_F(NativeDirectSound, LoopingBufferPlaysOnAndWraps) {
    IDirectSoundBuffer* buffer = make(loop_format, 2000);  // 1000 frames
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    platform::advance_sound_clock(100s);  // 1102500 frames: 102 times round and 500 frames
    EXPECT_EQ(status(buffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    DWORD play = 0;
    ASSERT_EQ(buffer->GetCurrentPosition(&play, nullptr), DS_OK);
    // Cursors are byte offsets: frame 500 of the loop is byte 1000.
    EXPECT_EQ(play, 1000u);
    // Stopping keeps the position; setting it rewinds.
    ASSERT_EQ(buffer->Stop(), DS_OK);
    // A buffer still running would show here: one second is 11025 frames, 11 times round and 25
    // frames, which would put the cursor at byte 1050.
    platform::advance_sound_clock(1s);
    ASSERT_EQ(buffer->GetCurrentPosition(&play, nullptr), DS_OK);
    EXPECT_EQ(play, 1000u);
    ASSERT_EQ(buffer->SetCurrentPosition(0), DS_OK);
    ASSERT_EQ(buffer->GetCurrentPosition(&play, nullptr), DS_OK);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(buffer->Release(), 0u);
}

// A Lock from the write cursor starts where GetCurrentPosition says the
// write cursor is: 10 ms (220 bytes of the loop) ahead of the play cursor.
TEST_F(NativeDirectSound, LockFromTheWriteCursorStartsAheadOfThePlayCursor) {
    IDirectSoundBuffer* buffer = make(loop_format, 2000);
    void* start = nullptr;
    DWORD bytes = 0;
    // This lock only fetches the address of byte 0, to measure the later one against; that relies
    // on the memory staying in place between locks.
    ASSERT_EQ(buffer->Lock(0, 2, &start, &bytes, nullptr, nullptr, 0), DS_OK);
    ASSERT_EQ(buffer->Unlock(start, bytes, nullptr, 0), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    platform::advance_sound_clock(10ms);  // 110 frames

    DWORD play = 0;
    DWORD write_cursor = 0;
    // 10 ms at 11025 is 110.25 frames, cut down to 110 whole frames or byte 220. The write cursor
    // is as far ahead again, at 440.
    ASSERT_EQ(buffer->GetCurrentPosition(&play, &write_cursor), DS_OK);
    EXPECT_EQ(play, 220u);
    EXPECT_EQ(write_cursor, 440u);
    void* region = nullptr;
    // With this flag the offset of 0 does not count; otherwise the region would start at byte 0.
    ASSERT_EQ(buffer->Lock(0, 2, &region, &bytes, nullptr, nullptr, DSBLOCK_FROMWRITECURSOR),
              DS_OK);
    EXPECT_EQ(static_cast<BYTE*>(region) - static_cast<BYTE*>(start), 440);
    ASSERT_EQ(buffer->Unlock(region, bytes, nullptr, 0), DS_OK);
    EXPECT_EQ(buffer->Release(), 0u);
}

TEST_F(NativeDirectSound, FrequencyChangesTheRateOfPlay) {
    IDirectSoundBuffer* buffer = make(loop_format, 44100);
    // Twice the format's own rate: 100 ms plays 2205 frames, or 4410 bytes, where 11025 would give
    // 1102 frames. The buffer holds 22050 frames, so its end is not reached.
    ASSERT_EQ(buffer->SetFrequency(22050), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    platform::advance_sound_clock(100ms);
    EXPECT_EQ(platform::sound_buffer_state(buffer).position, 2 * 2205u);
    EXPECT_EQ(buffer->Release(), 0u);
}

TEST_F(NativeDirectSound, DuplicatesShareSamplesButNotPosition) {
    IDirectSoundBuffer* original = make(click_format, 127);
    IDirectSoundBuffer* copy = nullptr;
    ASSERT_EQ(device->DuplicateSoundBuffer(original, &copy), DS_OK);
    // Written after the duplicate is made, so a duplicate with its own copy of the samples would
    // not show them.
    write(original, ramp(127));
    EXPECT_EQ(platform::sound_buffer_contents(copy), ramp(127));
    ASSERT_EQ(original->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(status(copy), 0u);
    EXPECT_EQ(copy->Release(), 0u);
    EXPECT_EQ(original->Release(), 0u);
}

TEST_F(NativeDirectSound, ReferencesAreCountedPerObject) {
    IDirectSoundBuffer* buffer = make(click_format, 127);
    EXPECT_EQ(buffer->AddRef(), 2u);
    IDirectSound3DBuffer* placed = nullptr;
    // The 3D interface belongs to the same object: asking for it raises the shared count to 3, and
    // releasing through it brings that back to 2.
    ASSERT_EQ(buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&placed)),
              DS_OK);
    EXPECT_EQ(platform::sound_references(buffer), 3u);
    EXPECT_EQ(platform::object_name(placed), platform::object_name(buffer));
    EXPECT_EQ(placed->Release(), 2u);
    EXPECT_EQ(buffer->Release(), 1u);

    // The device's last reference may go before its buffers: the buffer
    // still works, and the device object goes with the buffer.
    EXPECT_EQ(device->Release(), 0u);
    // Keeps TearDown from releasing the device a second time.
    device = nullptr;
    EXPECT_EQ(platform::live_sound_devices(), 1u);
    EXPECT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(platform::live_sound_devices(), 0u);
}

TEST_F(NativeDirectSound, LostBufferRefusesPlayAndLockUntilRestored) {
    IDirectSoundBuffer* buffer = make(click_format, 127);
    write(buffer, ramp(127));
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // Loss also ends the playing: the looping buffer reports DSBSTATUS_BUFFERLOST alone, and 0
    // after Restore, so a caller has to start it again as well as write its samples again.
    platform::lose_sound_buffer(buffer);

    EXPECT_EQ(status(buffer), DSBSTATUS_BUFFERLOST);
    EXPECT_EQ(buffer->Play(0, 0, 0), DSERR_BUFFERLOST);
    void* region = nullptr;
    DWORD length = 0;
    EXPECT_EQ(buffer->Lock(0, 127, &region, &length, nullptr, nullptr, 0), DSERR_BUFFERLOST);

    ASSERT_EQ(buffer->Restore(), DS_OK);
    EXPECT_EQ(status(buffer), 0u);
    // The memory comes back silent: 8-bit silence is 0x80.
    EXPECT_EQ(platform::sound_buffer_contents(buffer), Bytes(127, 0x80));
    EXPECT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(buffer->Release(), 0u);
}

TEST_F(NativeDirectSound, SplitLockHandsOutTwoRegionsAndUnlockWritesBoth) {
    IDirectSoundBuffer* buffer = make(click_format, 127);
    // Makes the next Lock hand out two pieces, the first 100 bytes long, although the range does
    // not cross the buffer's end. A caller that ignores the second would lose the last 27 bytes.
    platform::split_locks(100, 0, 1);
    void* first = nullptr;
    void* second = nullptr;
    DWORD first_bytes = 0;
    DWORD second_bytes = 0;
    ASSERT_EQ(buffer->Lock(0, 127, &first, &first_bytes, &second, &second_bytes, 0), DS_OK);
    EXPECT_EQ(first_bytes, 100u);
    EXPECT_EQ(second_bytes, 27u);
    EXPECT_NE(static_cast<BYTE*>(first) + first_bytes, second);  // not one block
    const Bytes samples = ramp(127);
    std::copy_n(samples.begin(), 100, static_cast<BYTE*>(first));
    std::copy_n(samples.begin() + 100, 27, static_cast<BYTE*>(second));
    // Unlock wants the regions exactly as they were handed out.
    EXPECT_EQ(buffer->Unlock(first, first_bytes, nullptr, 0), DSERR_INVALIDPARAM);
    // The refused call left the lock held; otherwise this one would answer DSERR_INVALIDCALL, as
    // an Unlock without a lock does.
    ASSERT_EQ(buffer->Unlock(first, first_bytes, second, second_bytes), DS_OK);
    EXPECT_EQ(platform::sound_buffer_contents(buffer), samples);
    EXPECT_EQ(buffer->Release(), 0u);
}

// A buffer's memory is not filled when it is made. Until something is
// written it reads and sounds as silence (0x80 for 8-bit samples, 0 for
// 16-bit), and the first write fills with silence whatever its regions did
// not reach, so no byte the caller left alone is ever heard.
TEST_F(NativeDirectSound, UnwrittenBufferReadsAndSoundsAsSilence) {
    IDirectSoundBuffer* click = make(click_format, 127);
    IDirectSoundBuffer* loop = make(loop_format, 200);
    EXPECT_EQ(platform::sound_buffer_contents(click), Bytes(127, 0x80));
    EXPECT_EQ(platform::sound_buffer_contents(loop), Bytes(200, 0x00));
    ASSERT_EQ(click->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    ASSERT_EQ(loop->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    constexpr std::size_t kFrames = 300;
    // Starting from 1234, zeros afterwards show that the mixer wrote the samples itself. 300
    // frames at 22050 take the 127-frame click more than twice round and the 100-frame loop, at
    // half that rate, one and a half times.
    std::vector<std::int16_t> out(kFrames * platform::kMixChannels, 1234);
    platform::mix_sound(out.data(), kFrames, 22050);
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "sample " << i;
    EXPECT_EQ(click->Release(), 0u);
    EXPECT_EQ(loop->Release(), 0u);
}

// One Lock and Unlock on a buffer not written before, and the whole contents afterwards. When
// reported is less than bytes, the rest of the locked range counts as not written.
struct FirstWrite {
    const char* name;
    bool sixteen_bits;  // the loop's format and 200 bytes, else the click's and 127
    DWORD offset;       // the Lock's
    DWORD bytes;
    std::uint32_t split;  // the first region's length when the Lock is split, else 0
    DWORD reported;       // the bytes the caller writes and Unlock reports, over both regions
    Bytes expected;
};

std::ostream& operator<<(std::ostream& out, const FirstWrite& row) {
    return out << row.name;
}

// The caller's samples: a ramp, its first bytes into the first region and
// the next into the second.
const Bytes kWritten = ramp(200);

Bytes written(std::size_t from, std::size_t count) {
    return Bytes(kWritten.begin() + from, kWritten.begin() + from + count);
}

// The default level is 8-bit silence; rows with the 16-bit format have to pass 0x00.
Bytes silence(std::size_t count, std::uint8_t level = 0x80) {
    return Bytes(count, level);
}

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The parts of expected add up to the buffer's 127 or 200 bytes; in MiddlePart 10 + 50 + 67 = 127.
// The caller's first bytes go to the lock's offset, so in LockRunningPastTheEnd written(0, 27)
// stands last in the buffer and written(27, 23) first.
const FirstWrite kFirstWrites[] = {
    {.name = "WholeBuffer",
     .sixteen_bits = false,
     .offset = 0,
     .bytes = 127,
     .split = 0,
     .reported = 127,
     .expected = written(0, 127)},
    {.name = "MiddlePart",
     .sixteen_bits = false,
     .offset = 10,
     .bytes = 50,
     .split = 0,
     .reported = 50,
     .expected = joined({silence(10), written(0, 50), silence(67)})},
    // 27 bytes to the end, then 23 from the start.
    {.name = "LockRunningPastTheEnd",
     .sixteen_bits = false,
     .offset = 100,
     .bytes = 50,
     .split = 0,
     .reported = 50,
     .expected = joined({written(27, 23), silence(77), written(0, 27)})},
    {.name = "UnlockReportingFewerBytes",
     .sixteen_bits = false,
     .offset = 0,
     .bytes = 127,
     .split = 0,
     .reported = 60,
     .expected = joined({written(0, 60), silence(67)})},
    {.name = "SplitLock",
     .sixteen_bits = false,
     .offset = 0,
     .bytes = 127,
     .split = 30,
     .reported = 127,
     .expected = written(0, 127)},
    {.name = "SplitLockWithTheSecondRegionUnwritten",
     .sixteen_bits = false,
     .offset = 0,
     .bytes = 127,
     .split = 30,
     .reported = 30,
     .expected = joined({written(0, 30), silence(97)})},
    {.name = "SixteenBitMiddlePart",
     .sixteen_bits = true,
     .offset = 100,
     .bytes = 50,
     .split = 0,
     .reported = 50,
     .expected = joined({silence(100, 0x00), written(0, 50), silence(50, 0x00)})},
};

class NativeDirectSoundFirstWrite : public NativeDirectSound,
                                    public ::testing::WithParamInterface<FirstWrite> {};

TEST_P(NativeDirectSoundFirstWrite, FillsWhatItDidNotReachWithSilence) {
    const FirstWrite& row = GetParam();
    IDirectSoundBuffer* buffer =
        row.sixteen_bits ? make(loop_format, 200) : make(click_format, 127);
    // Has to come before the Lock it is to split.
    if (row.split != 0) platform::split_locks(row.split, 0, 1);
    void* first = nullptr;
    void* second = nullptr;
    DWORD first_bytes = 0;
    DWORD second_bytes = 0;
    ASSERT_EQ(buffer->Lock(row.offset, row.bytes, &first, &first_bytes, &second, &second_bytes, 0),
              DS_OK);
    // Spends the reported bytes on the first region and the remainder on the second. Regions of 27
    // and 23 with 50 reported give 27 and 23; regions of 30 and 97 with 30 reported give 30 and 0.
    // first_written is at most reported, so the unsigned subtraction below cannot wrap.
    const DWORD first_written = std::min(first_bytes, row.reported);
    const DWORD second_written = std::min(second_bytes, row.reported - first_written);
    std::copy_n(kWritten.begin(), first_written, static_cast<BYTE*>(first));
    // Continues the ramp where the first region stopped; with no second region the count is 0 and
    // nothing is copied.
    std::copy_n(kWritten.begin() + first_written, second_written, static_cast<BYTE*>(second));
    ASSERT_EQ(buffer->Unlock(first, first_written, second, second_written), DS_OK);
    EXPECT_EQ(platform::sound_buffer_contents(buffer), row.expected);
    EXPECT_EQ(buffer->Release(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Locks, NativeDirectSoundFirstWrite, ::testing::ValuesIn(kFirstWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// Restoring a lost buffer forgets its samples: a partial write after it
// leaves silence, not the old samples, where it did not reach.
TEST_F(NativeDirectSound, RestoredBufferIsUnwrittenAgain) {
    IDirectSoundBuffer* buffer = make(click_format, 127);
    write(buffer, ramp(127, 50));
    platform::lose_sound_buffer(buffer);
    ASSERT_EQ(buffer->Restore(), DS_OK);
    EXPECT_EQ(platform::sound_buffer_contents(buffer), silence(127));
    // Reading silence above does not show whether old samples still lie in memory; a ten-byte
    // write does, because the other 117 bytes then have to be silence too.
    write(buffer, written(0, 10));
    EXPECT_EQ(platform::sound_buffer_contents(buffer), joined({written(0, 10), silence(117)}));
    EXPECT_EQ(buffer->Release(), 0u);
}

// Each refusal, with its own code.
struct Refusal {
    const char* name;
    // Makes the wrong call and returns its code. It gets the fixture's device and a fresh 127-byte
    // click buffer made with kFlags, and may ignore either.
    std::function<HRESULT(IDirectSound*, IDirectSoundBuffer*)> call;
    HRESULT expected;
};

std::ostream& operator<<(std::ostream& out, const Refusal& row) {
    return out << row.name;
}

// Takes the description by value, so a row can write it in place. Should a creation succeed
// against expectation, the buffer is released here and not left behind when the row fails.
HRESULT create_with(IDirectSound* device, DSBUFFERDESC1 description) {
    IDirectSoundBuffer* buffer = nullptr;
    const HRESULT result = device->CreateSoundBuffer(
        reinterpret_cast<LPCDSBUFFERDESC>(&description), &buffer, nullptr);
    if (buffer != nullptr) buffer->Release();
    return result;
}

WAVEFORMATEX click_pcm = pcm(1, 22050, 8);
WAVEFORMATEX stereo_pcm = pcm(2, 22050, 16);
WAVEFORMATEX bad_pcm = [] {
    WAVEFORMATEX format = pcm(1, 22050, 8);
    // One 8-bit channel makes blocks of 1 byte; 3 disagrees with that while the other fields stay
    // right.
    format.nBlockAlign = 3;
    return format;
}();

// A row gets one thing wrong and keeps the rest valid, so the code can be put down to it. Where
// there is a range the value lies just outside: position 127 in 127 bytes, volume 1, pan 10001,
// frequency 99. Fields a description does not name are zero or null, which is how the format or
// the byte count goes missing.
const Refusal kRefusals[] = {
    {"BufferWithoutFormat",
     [](IDirectSound* d, IDirectSoundBuffer*) {
         return create_with(
             d, {.dwSize = sizeof(DSBUFFERDESC1), .dwFlags = kFlags, .dwBufferBytes = 127});
     },
     DSERR_INVALIDPARAM},
    {"BufferWithoutBytes",
     [](IDirectSound* d, IDirectSoundBuffer*) {
         return create_with(
             d, {.dwSize = sizeof(DSBUFFERDESC1), .dwFlags = kFlags, .lpwfxFormat = &click_pcm});
     },
     DSERR_INVALIDPARAM},
    {"BufferOfUnknownDescriptionSize",
     [](IDirectSound* d, IDirectSoundBuffer*) {
         return create_with(
             d, {.dwSize = 7, .dwFlags = kFlags, .dwBufferBytes = 127, .lpwfxFormat = &click_pcm});
     },
     DSERR_INVALIDPARAM},
    {"BufferOfInconsistentFormat",
     [](IDirectSound* d, IDirectSoundBuffer*) {
         return create_with(d, {.dwSize = sizeof(DSBUFFERDESC1),
                                .dwFlags = kFlags,
                                .dwBufferBytes = 127,
                                .lpwfxFormat = &bad_pcm});
     },
     DSERR_BADFORMAT},
    {"StereoBufferPlacedInSpace",
     [](IDirectSound* d, IDirectSoundBuffer*) {
         // 128 bytes are 32 whole frames of 4 bytes, so the size is in order; the conflict is
         // between two channels and the DSBCAPS_CTRL3D in kFlags.
         return create_with(d, {.dwSize = sizeof(DSBUFFERDESC1),
                                .dwFlags = kFlags,
                                .dwBufferBytes = 128,
                                .lpwfxFormat = &stereo_pcm});
     },
     DSERR_INVALIDPARAM},
    {"AggregatedBuffer",
     [](IDirectSound* d, IDirectSoundBuffer* b) {
         DSBUFFERDESC1 description = {.dwSize = sizeof(DSBUFFERDESC1),
                                      .dwFlags = kFlags,
                                      .dwBufferBytes = 127,
                                      .lpwfxFormat = &click_pcm};
         IDirectSoundBuffer* made = nullptr;
         // A non-null last argument asks for aggregation; the row's own buffer serves as one.
         return d->CreateSoundBuffer(reinterpret_cast<LPCDSBUFFERDESC>(&description), &made, b);
     },
     DSERR_NOAGGREGATION},
    {"DuplicateOfAStranger",
     [](IDirectSound* d, IDirectSoundBuffer*) {
         IDirectSoundBuffer* copy = nullptr;
         // The address is that of a local pointer and not of a buffer, so the device has to
         // recognise its own buffers before it calls through one.
         return d->DuplicateSoundBuffer(reinterpret_cast<IDirectSoundBuffer*>(&copy), &copy);
     },
     DSERR_INVALIDPARAM},
    {"UnknownCooperativeLevel",
     [](IDirectSound* d, IDirectSoundBuffer*) { return d->SetCooperativeLevel(nullptr, 9); },
     DSERR_INVALIDPARAM},
    {"LockPastTheEnd",
     [](IDirectSound*, IDirectSoundBuffer* b) {
         void* region = nullptr;
         DWORD bytes = 0;
         return b->Lock(127, 1, &region, &bytes, nullptr, nullptr, 0);
     },
     DSERR_INVALIDPARAM},
    {"SecondLockBeforeUnlock",
     [](IDirectSound*, IDirectSoundBuffer* b) {
         void* region = nullptr;
         DWORD bytes = 0;
         // The result is dropped: this lock is there to be outstanding when the second is tried.
         // It stays held, and the test's Release still expects 0.
         b->Lock(0, 10, &region, &bytes, nullptr, nullptr, 0);
         const HRESULT result = b->Lock(0, 10, &region, &bytes, nullptr, nullptr, 0);
         return result;
     },
     DSERR_INVALIDCALL},
    {"UnlockWithoutLock",
     [](IDirectSound*, IDirectSoundBuffer* b) { return b->Unlock(nullptr, 0, nullptr, 0); },
     DSERR_INVALIDCALL},
    {"PlayWithReservedWord", [](IDirectSound*, IDirectSoundBuffer* b) { return b->Play(1, 0, 0); },
     DSERR_INVALIDPARAM},
    {"PlayWithUnknownFlags",
     [](IDirectSound*, IDirectSoundBuffer* b) { return b->Play(0, 0, 0x80); }, DSERR_INVALIDPARAM},
    {"PositionPastTheEnd",
     [](IDirectSound*, IDirectSoundBuffer* b) { return b->SetCurrentPosition(127); },
     DSERR_INVALIDPARAM},
    {"VolumeAboveFull", [](IDirectSound*, IDirectSoundBuffer* b) { return b->SetVolume(1); },
     DSERR_INVALIDPARAM},
    {"PanPastRight", [](IDirectSound*, IDirectSoundBuffer* b) { return b->SetPan(10001); },
     DSERR_INVALIDPARAM},
    {"FrequencyTooLow", [](IDirectSound*, IDirectSoundBuffer* b) { return b->SetFrequency(99); },
     DSERR_INVALIDPARAM},
    {"FormatOfASecondaryBuffer",
     [](IDirectSound*, IDirectSoundBuffer* b) { return b->SetFormat(&click_pcm); },
     DSERR_INVALIDCALL},
    {"StatusWithoutAPlace",
     [](IDirectSound*, IDirectSoundBuffer* b) { return b->GetStatus(nullptr); },
     DSERR_INVALIDPARAM},
    {"UnknownInterface",
     [](IDirectSound*, IDirectSoundBuffer* b) {
         void* out = nullptr;
         return b->QueryInterface(IID_IDirectSound, &out);
     },
     E_NOINTERFACE},
};

class NativeDirectSoundRefusal : public NativeDirectSound,
                                 public ::testing::WithParamInterface<Refusal> {};

TEST_P(NativeDirectSoundRefusal, AnswersWithItsOwnCode) {
    IDirectSoundBuffer* buffer = make(click_format, 127);
    EXPECT_EQ(GetParam().call(device, buffer), GetParam().expected);
    // Shows that a refused call leaves no reference behind, also where the buffer itself was an
    // argument, as in AggregatedBuffer.
    EXPECT_EQ(buffer->Release(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Calls, NativeDirectSoundRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NativeDirectSound, ControlsAreRefusedWhereTheBufferHasNone) {
    // The values below are within range, so the refusals come from the missing control flags and
    // not from the arguments.
    IDirectSoundBuffer* buffer = make(click_format, 127, DSBCAPS_STATIC);
    EXPECT_EQ(buffer->SetVolume(-100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(buffer->SetPan(100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(buffer->SetFrequency(8000), DSERR_CONTROLUNAVAIL);
    void* placed = nullptr;
    EXPECT_EQ(buffer->QueryInterface(IID_IDirectSound3DBuffer, &placed), E_NOINTERFACE);
    EXPECT_EQ(placed, nullptr);
    EXPECT_EQ(buffer->Release(), 0u);
}

TEST_F(NativeDirectSound, NoDeviceWhenCreationFails) {
    platform::inject_fault(platform::Fault::DirectSoundCreate);
    // A non-null start shows that the failed call itself clears the pointer. The fault is set
    // after SetUp has made its device, so the fixture's own is not affected.
    IDirectSound* none = reinterpret_cast<IDirectSound*>(this);
    EXPECT_EQ(DirectSoundCreate(nullptr, &none, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(none, nullptr);
}

// The mixer: a buffer of constant samples comes out at its level, scaled by
// volume and pan, and a one-shot buffer falls silent where it ends.
class Mixer : public NativeDirectSound {
  protected:
    // The loop format's own rate, so one buffer frame becomes one output frame and the tests can
    // name the frame where a sound ends.
    static constexpr std::uint32_t kRate = 11025;
    std::vector<std::int16_t> mix(std::size_t frames) {
        std::vector<std::int16_t> out(frames * platform::kMixChannels, 1234);
        platform::mix_sound(out.data(), frames, kRate);
        return out;
    }
    IDirectSoundBuffer* constant(std::int16_t level, DWORD frames) {
        IDirectSoundBuffer* buffer = make(loop_format, frames * 2);
        Bytes bytes;
        for (DWORD i = 0; i < frames; ++i) {
            // Low byte first: 8000 is 0x1F40 and goes in as 0x40, 0x1F. The unsigned cast does the
            // same for negative levels: -6000 becomes 0xE890, then 0x90, 0xE8.
            bytes.push_back(static_cast<std::uint16_t>(level) & 0xFF);
            bytes.push_back(static_cast<std::uint16_t>(level) >> 8);
        }
        write(buffer, bytes);
        return buffer;
    }
};

TEST_F(Mixer, RendersSilenceWhenNothingPlays) {
    IDirectSoundBuffer* buffer = constant(8000, 100);
    for (const std::int16_t sample : mix(50)) EXPECT_EQ(sample, 0);
    EXPECT_EQ(buffer->Release(), 0u);
}

TEST_F(Mixer, OneShotPlaysAtItsLevelThenStops) {
    IDirectSoundBuffer* buffer = constant(8000, 100);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    // Half as long again as the sound, so the change from 8000 to 0 falls inside one mix, at frame
    // 100.
    const auto out = mix(150);
    for (std::size_t frame = 0; frame < 150; ++frame) {
        const std::int16_t expected = frame < 100 ? 8000 : 0;
        ASSERT_EQ(out[frame * 2], expected) << "frame " << frame;
        ASSERT_EQ(out[frame * 2 + 1], expected) << "frame " << frame;
    }
    // The mix moved the clock on past the sound's end.
    EXPECT_EQ(status(buffer), 0u);
    EXPECT_EQ(buffer->Release(), 0u);
}

TEST_F(Mixer, VolumeAndPanScaleTheChannels) {
    IDirectSoundBuffer* buffer = constant(8000, 100);
    ASSERT_EQ(buffer->SetVolume(-600), DS_OK);  // -6 dB
    ASSERT_EQ(buffer->SetPan(2000), DS_OK);     // the left channel 20 dB down
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    const auto out = mix(300);
    // Volume is in hundredths of a decibel and 20 dB is a factor of ten in amplitude, hence 100 *
    // 20 = 2000. The gain is about 0.501, giving 4009 on the right and, at a tenth of that, 401 on
    // the left. The 300 frames play the buffer three times, so the seams are checked too.
    const double gain = std::pow(10.0, -600 / 2000.0);
    const auto left = static_cast<std::int16_t>(std::lround(8000 * gain * 0.1));
    const auto right = static_cast<std::int16_t>(std::lround(8000 * gain));
    for (std::size_t frame = 0; frame < 300; ++frame) {
        ASSERT_EQ(out[frame * 2], left) << "frame " << frame;
        ASSERT_EQ(out[frame * 2 + 1], right) << "frame " << frame;
    }
    EXPECT_EQ(buffer->Release(), 0u);
}

// Two buffers playing together are summed. Up to three quarters of full
// scale the sum comes out as it is; beyond, it is bent smoothly below 98 %
// of full scale: a louder sum still comes out louder, and none reaches full
// scale, of either sign.
TEST_F(Mixer, SumsAreLimitedSmoothlyBelowFullScale) {
    constexpr int kThreshold = 24576;  // three quarters of 32768
    constexpr int kCeiling = 32113;    // 98 % of 32768, rounded up
    int previous = 0;
    // In rising order, because each positive sum is compared with the one before. The sums are
    // 12000, 24576, 26000, 32768, 40000 and 65534: the second lies exactly on the threshold and
    // still passes unchanged, the last is twice the largest 16-bit sample.
    for (const std::int16_t each : {6000, 12288, 13000, 16384, 20000, 32767}) {
        for (const int sign : {1, -1}) {
            const auto level = static_cast<std::int16_t>(sign * each);
            IDirectSoundBuffer* first = constant(level, 100);
            IDirectSoundBuffer* second = constant(level, 100);
            ASSERT_EQ(first->Play(0, 0, 0), DS_OK);
            ASSERT_EQ(second->Play(0, 0, 0), DS_OK);
            const auto out = mix(10);
            const int sum = 2 * level;
            for (const std::int16_t sample : out) {
                if (std::abs(sum) <= kThreshold) {
                    ASSERT_EQ(sample, sum) << "a sum below the threshold passes unchanged";
                } else {
                    ASSERT_GT(std::abs(sample), kThreshold) << "sum " << sum;
                    ASSERT_LT(std::abs(sample), std::abs(sum)) << "sum " << sum;
                    ASSERT_LT(std::abs(sample), kCeiling) << "sum " << sum;
                    ASSERT_EQ(sample < 0, sum < 0) << "sum " << sum;
                }
            }
            // Only positive sums are followed; a louder negative one comes out as a smaller
            // number.
            if (sign > 0) {
                EXPECT_GT(out[0], previous) << "a louder sum comes out louder: sum " << sum;
                previous = out[0];
            }
            // Only 10 of the 100 frames have been mixed, so both buffers are still playing; left
            // alive, they would add to the next round's sum.
            EXPECT_EQ(first->Release(), 0u);
            EXPECT_EQ(second->Release(), 0u);
        }
    }
}

}  // namespace
}  // namespace sound_test
