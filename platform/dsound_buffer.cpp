// A secondary DirectSound buffer: its samples (shared with its duplicates),
// where it plays by the sound clock, its controls, locking and loss. Every
// method checks its arguments first, answers each refusal with its own
// code, then changes state.
#include <algorithm>
#include <new>

#include "platform/call_log.h"
#include "platform/call_text.h"
#include "platform/dsound_private.h"
#include "platform/faults.h"

namespace platform::dsound {
namespace {

// Sound times are counted in nanoseconds, so elapsed time multiplied by the frequency and divided
// by this gives frames.
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
// Play refuses a flag outside this mask, so a new flag has to be added here before it can get
// through.
constexpr DWORD kKnownPlayFlags = DSBPLAY_LOOPING | DSBPLAY_LOCHARDWARE | DSBPLAY_LOCSOFTWARE |
                                  DSBPLAY_TERMINATEBY_TIME | DSBPLAY_TERMINATEBY_DISTANCE |
                                  DSBPLAY_TERMINATEBY_PRIORITY;
constexpr DWORD kKnownLockFlags = DSBLOCK_FROMWRITECURSOR | DSBLOCK_ENTIREBUFFER;
// How far the write cursor runs ahead of the play cursor: 10 ms.
constexpr DWORD kWriteLeadDivisor = 100;
// What a failing status query leaves behind: no meaning, every bit set.
constexpr DWORD kMeaninglessStatus = 0xFFFFFFFF;

}  // namespace

// The parameter `memory` has been moved from by the time `frequency_` is set, so the rate is read
// through the member `memory_`. That needs `memory_` to be declared before `frequency_` in the
// class, and the pointer must not be null. The 3D values start at the DirectSound defaults, with
// the cone pointing along +z.
Buffer::Buffer(std::string name, Device* device, DWORD flags, std::shared_ptr<SampleMemory> memory)
    : name_(std::move(name)),
      device_(device),
      flags_(flags),
      memory_(std::move(memory)),
      frequency_(memory_->format.nSamplesPerSec),
      parameters_3d_{.dwSize = sizeof(DS3DBUFFER),
                     .vPosition = {0.0f, 0.0f, 0.0f},
                     .vVelocity = {0.0f, 0.0f, 0.0f},
                     .dwInsideConeAngle = DS3D_DEFAULTCONEANGLE,
                     .dwOutsideConeAngle = DS3D_DEFAULTCONEANGLE,
                     .vConeOrientation = {0.0f, 0.0f, 1.0f},
                     .lConeOutsideVolume = DS3D_DEFAULTCONEOUTSIDEVOLUME,
                     .flMinDistance = DS3D_DEFAULTMINDISTANCE,
                     .flMaxDistance = DS3D_DEFAULTMAXDISTANCE,
                     .dwMode = DS3DMODE_NORMAL} {
    // Both calls have a counterpart in Release, `unregister_buffer` and `buffer_gone`; a new way
    // of destroying a buffer must make them too.
    device_->buffer_made();
    register_buffer(this);
}

// The copy holds the same SampleMemory, so samples written through one buffer are heard through
// the other. The constructor sets default controls, which are then overwritten with the current
// ones, including a frequency changed since creation. Position, looping, lock and loss are not
// carried over. Returns null when the allocation fails.
Buffer* Buffer::duplicate(std::string name) const {
    auto* copy = new (std::nothrow) Buffer(std::move(name), device_, flags_, memory_);
    if (copy == nullptr) return nullptr;
    copy->volume_ = volume_;
    copy->pan_ = pan_;
    copy->frequency_ = frequency_;
    copy->parameters_3d_ = parameters_3d_;
    return copy;
}

// Counts whole frames only: 1,002 bytes of 4-byte frames give 250, and the last 2 bytes are never
// reached by the cursor.
DWORD Buffer::frame_count() const {
    return static_cast<DWORD>(memory_->size / memory_->format.nBlockAlign);
}

// Works out the state at a given time without changing anything. While playing, the position is
// `start_frame_` plus the frames elapsed since `start_time_`; while stopped it is `start_frame_`
// itself. At 22,050 Hz, 1.5 ms after starting at frame 100, 33.075 frames have passed, so the
// result is 133.075, or 13.075 in a looping buffer of 120 frames.
Buffer::Playback Buffer::playback_at(SoundTime time) const {
    if (!playing_)
        return Playback{.playing = false, .looping = looping_, .frame = double(start_frame_)};
    // A time before the start counts as zero elapsed, which also keeps a negative value out of the
    // unsigned product below. At 44,100 Hz that product would overflow a signed 64-bit integer
    // after about 58 hours of looping.
    const std::int64_t elapsed = time > start_time_ ? (time - start_time_).count() : 0;
    // Whole frames exactly, in 128 bits; the fraction for the mixer.
    const unsigned __int128 scaled = static_cast<unsigned __int128>(elapsed) * frequency_;
    const auto whole = static_cast<std::uint64_t>(scaled / kNanosecondsPerSecond);
    const double fraction =
        static_cast<double>(static_cast<std::uint64_t>(scaled % kNanosecondsPerSecond)) /
        static_cast<double>(kNanosecondsPerSecond);
    const std::uint64_t frames = frame_count();
    std::uint64_t frame = start_frame_ + whole;
    if (looping_) {
        frame %= frames;
    } else if (frame >= frames) {
        // A one-shot buffer stops at its end and its cursor returns to the start.
        return Playback{.playing = false, .looping = false, .frame = 0.0};
    }
    return Playback{.playing = true, .looping = looping_, .frame = double(frame) + fraction};
}

// Writes the position reached so far into `start_frame_` and restarts the count from now. Call it
// before changing `playing_`, `looping_`, `frequency_` or `start_frame_`, because `playback_at`
// would otherwise apply the new value to time that passed under the old one. It also records that
// a one-shot buffer has run out: `playing_` becomes false and the frame 0.
void Buffer::settle() {
    const SoundTime now = sound_clock_now();
    const Playback playback = playback_at(now);
    playing_ = playback.playing;
    start_frame_ = static_cast<DWORD>(playback.frame);
    start_time_ = now;
}

// The fraction is cut before multiplying, so the offset falls on a frame boundary.
DWORD Buffer::position_bytes() const {
    const Playback playback = playback_at(sound_clock_now());
    return static_cast<DWORD>(playback.frame) * memory_->format.nBlockAlign;
}

// A stopped buffer has no lead: both cursors are the same.
DWORD Buffer::write_position_bytes() const {
    const DWORD play = position_bytes();
    if (!playback_at(sound_clock_now()).playing) return play;
    const DWORD align = memory_->format.nBlockAlign;
    // Dividing and multiplying by `align` rounds the lead down to whole frames. For 16-bit mono at
    // 22,050 Hz, 44,100 / 100 is 441 bytes, which becomes 440. The lead follows the format's rate,
    // not a rate set by SetFrequency.
    const DWORD lead = memory_->format.nAvgBytesPerSec / kWriteLeadDivisor / align * align;
    // Wraps at the end of the buffer: a play cursor at 43,900 with a lead of 440 in 44,100 bytes
    // gives 240.
    return static_cast<DWORD>((std::uint64_t{play} + lead) % memory_->size);
}

// Stops the buffer where it stands and marks it lost. From then on Lock and Play answer
// DSERR_BUFFERLOST until Restore clears the mark; controls and position can still be set.
void Buffer::lose() {
    settle();
    playing_ = false;
    lost_ = true;
}

HRESULT Buffer::QueryInterface(REFIID riid, void** ppvObject) {
    const LogEntry call(name_, "QueryInterface", arguments(iid_text(riid), Out{ppvObject}));
    if (ppvObject == nullptr) return call.returns(DSERR_INVALIDPARAM);
    *ppvObject = nullptr;
    // IUnknown is answered with the IDirectSoundBuffer pointer, since COM wants one and the same
    // IUnknown pointer from an object every time.
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IDirectSoundBuffer)) {
        ++references_;
        *ppvObject = static_cast<IDirectSoundBuffer*>(this);
        return call.returns(DS_OK);
    }
    if (IsEqualGUID(riid, IID_IDirectSound3DBuffer)) {
        // This is where the 3D interface is held back from a buffer made without DSBCAPS_CTRL3D;
        // the 3D methods do not check the flag again. Both interfaces share one reference count.
        if ((flags_ & DSBCAPS_CTRL3D) == 0) return call.returns(E_NOINTERFACE);
        if (fault_fires(Fault::QueryInterface3D)) return call.returns(E_NOINTERFACE);
        ++references_;
        *ppvObject = static_cast<IDirectSound3DBuffer*>(this);
        return call.returns(DS_OK);
    }
    return call.returns(E_NOINTERFACE);
}

ULONG Buffer::AddRef() {
    const LogEntry call(name_, "AddRef", "");
    return call.returns_count(++references_);
}

// The last release destroys the buffer. The count is logged first, and `device_` is copied to a
// local because members cannot be read after `delete this`. The device hears of it only once the
// buffer is gone.
ULONG Buffer::Release() {
    const LogEntry call(name_, "Release", "");
    const ULONG left = --references_;
    call.returns_count(left);
    if (left == 0) {
        Device* device = device_;
        unregister_buffer(this);
        delete this;
        device->buffer_gone();
    }
    return left;
}

HRESULT Buffer::GetCaps(LPDSBCAPS lpDSBufferCaps) {
    const LogEntry call(name_, "GetCaps", arguments(Out{lpDSBufferCaps}));
    // The caller must fill in `dwSize` before the call; a structure of another size is refused
    // unwritten.
    if (lpDSBufferCaps == nullptr || lpDSBufferCaps->dwSize != sizeof(DSBCAPS)) {
        return call.returns(DSERR_INVALIDPARAM);
    }
    lpDSBufferCaps->dwFlags = flags_ | DSBCAPS_LOCSOFTWARE;
    lpDSBufferCaps->dwBufferBytes = memory_->size;
    lpDSBufferCaps->dwUnlockTransferRate = 0;
    lpDSBufferCaps->dwPlayCpuOverhead = 0;
    return call.returns(DS_OK);
}

HRESULT Buffer::GetCurrentPosition(LPDWORD lpdwCurrentPlayCursor, LPDWORD lpdwCurrentWriteCursor) {
    const LogEntry call(name_, "GetCurrentPosition",
                        arguments(Out{lpdwCurrentPlayCursor}, Out{lpdwCurrentWriteCursor}));
    // Either cursor may be left out, but not both.
    if (lpdwCurrentPlayCursor == nullptr && lpdwCurrentWriteCursor == nullptr) {
        return call.returns(DSERR_INVALIDPARAM);
    }
    if (lpdwCurrentPlayCursor != nullptr) *lpdwCurrentPlayCursor = position_bytes();
    if (lpdwCurrentWriteCursor != nullptr) *lpdwCurrentWriteCursor = write_position_bytes();
    return call.returns(DS_OK);
}

HRESULT Buffer::GetFormat(LPWAVEFORMATEX lpwfxFormat, DWORD dwSizeAllocated,
                          LPDWORD lpdwSizeWritten) {
    const LogEntry call(name_, "GetFormat",
                        arguments(Out{lpwfxFormat}, dwSizeAllocated, Out{lpdwSizeWritten}));
    constexpr DWORD kFormatSize = sizeof(WAVEFORMATEX);
    // A null format pointer makes this a size query: the caller learns how many bytes to allocate
    // and calls again.
    if (lpwfxFormat == nullptr) {
        if (lpdwSizeWritten == nullptr) return call.returns(DSERR_INVALIDPARAM);
        *lpdwSizeWritten = kFormatSize;
        return call.returns(DS_OK);
    }
    if (dwSizeAllocated < kFormatSize) return call.returns(DSERR_INVALIDPARAM);
    *lpwfxFormat = memory_->format;
    if (lpdwSizeWritten != nullptr) *lpdwSizeWritten = kFormatSize;
    return call.returns(DS_OK);
}

// The pointer is checked before the control flag, so null gives DSERR_INVALIDPARAM even on a
// buffer without volume control. GetPan and GetFrequency keep the same order, while the setters
// check the flag first.
HRESULT Buffer::GetVolume(LPLONG lplVolume) {
    const LogEntry call(name_, "GetVolume", arguments(Out{lplVolume}));
    if (lplVolume == nullptr) return call.returns(DSERR_INVALIDPARAM);
    if ((flags_ & DSBCAPS_CTRLVOLUME) == 0) return call.returns(DSERR_CONTROLUNAVAIL);
    *lplVolume = volume_;
    return call.returns(DS_OK);
}

HRESULT Buffer::GetPan(LPLONG lplpan) {
    const LogEntry call(name_, "GetPan", arguments(Out{lplpan}));
    if (lplpan == nullptr) return call.returns(DSERR_INVALIDPARAM);
    if ((flags_ & DSBCAPS_CTRLPAN) == 0) return call.returns(DSERR_CONTROLUNAVAIL);
    *lplpan = pan_;
    return call.returns(DS_OK);
}

HRESULT Buffer::GetFrequency(LPDWORD lpdwFrequency) {
    const LogEntry call(name_, "GetFrequency", arguments(Out{lpdwFrequency}));
    if (lpdwFrequency == nullptr) return call.returns(DSERR_INVALIDPARAM);
    if ((flags_ & DSBCAPS_CTRLFREQUENCY) == 0) return call.returns(DSERR_CONTROLUNAVAIL);
    *lpdwFrequency = frequency_;
    return call.returns(DS_OK);
}

// The playing bit is worked out from the clock, so a one-shot buffer that has reached its end
// reports as stopped with no call to Stop. The looping bit appears only together with the playing
// bit.
HRESULT Buffer::GetStatus(LPDWORD lpdwStatus) {
    const LogEntry call(name_, "GetStatus", arguments(Out{lpdwStatus}));
    if (lpdwStatus == nullptr) return call.returns(DSERR_INVALIDPARAM);
    // The output is filled with set bits so that a caller who ignores the error code reads a
    // status that seems playing, looping and lost at once.
    if (fault_fires(Fault::GetStatus)) {
        *lpdwStatus = kMeaninglessStatus;
        return call.returns(DSERR_GENERIC);
    }
    const Playback playback = playback_at(sound_clock_now());
    DWORD status = 0;
    if (playback.playing) status |= DSBSTATUS_PLAYING;
    if (playback.playing && playback.looping) status |= DSBSTATUS_LOOPING;
    if (lost_) status |= DSBSTATUS_BUFFERLOST;
    *lpdwStatus = status;
    return call.returns(DS_OK);
}

HRESULT Buffer::Initialize(LPDIRECTSOUND lpDirectSound, LPCDSBUFFERDESC lpcDSBufferDesc) {
    const LogEntry call(name_, "Initialize",
                        arguments(static_cast<const void*>(lpDirectSound),
                                  static_cast<const void*>(lpcDSBufferDesc)));
    return call.returns(DSERR_ALREADYINITIALIZED);
}

// Hands out one or two regions to write into and remembers them for Unlock. Only one lock can be
// held at a time. The outputs are cleared before the remaining checks, so a refusal after that
// point leaves null pointers and zero sizes.
HRESULT Buffer::Lock(DWORD dwOffset, DWORD dwBytes, LPVOID* ppvAudioPtr1, LPDWORD pdwAudioBytes1,
                     LPVOID* ppvAudioPtr2, LPDWORD pdwAudioBytes2, DWORD dwFlags) {
    const LogEntry call(name_, "Lock",
                        arguments(dwOffset, dwBytes, Out{ppvAudioPtr1}, Out{pdwAudioBytes1},
                                  Out{ppvAudioPtr2}, Out{pdwAudioBytes2}, Hex{dwFlags}));
    if (ppvAudioPtr1 == nullptr || pdwAudioBytes1 == nullptr) {
        return call.returns(DSERR_INVALIDPARAM);
    }
    *ppvAudioPtr1 = nullptr;
    *pdwAudioBytes1 = 0;
    if (ppvAudioPtr2 != nullptr) *ppvAudioPtr2 = nullptr;
    if (pdwAudioBytes2 != nullptr) *pdwAudioBytes2 = 0;
    if ((dwFlags & ~kKnownLockFlags) != 0) return call.returns(DSERR_INVALIDPARAM);
    // The second pointer and its size go together: both given or both null.
    if ((ppvAudioPtr2 == nullptr) != (pdwAudioBytes2 == nullptr)) {
        return call.returns(DSERR_INVALIDPARAM);
    }
    const DWORD size = memory_->size;
    DWORD offset = dwOffset;
    DWORD bytes = dwBytes;
    // The flags replace the caller's numbers: the write cursor takes the place of `dwOffset`, the
    // full size that of `dwBytes`. The range check therefore comes after them.
    if ((dwFlags & DSBLOCK_FROMWRITECURSOR) != 0) offset = write_position_bytes();
    if ((dwFlags & DSBLOCK_ENTIREBUFFER) != 0) bytes = size;
    if (offset >= size || bytes == 0 || bytes > size) return call.returns(DSERR_INVALIDPARAM);
    if (lost_) return call.returns(DSERR_BUFFERLOST);
    if (locked_) return call.returns(DSERR_INVALIDCALL);
    if (fault_fires(Fault::Lock)) return call.returns(DSERR_INVALIDCALL);

    BYTE* base = memory_->bytes.get();
    region1_ = base + offset;
    region1_offset_ = offset;
    // The first region stops at the end of the buffer. Locking 300 bytes at offset 900 of 1,000
    // gives 100 here and 200 at the start. Without the second pointers the caller gets just the
    // 100.
    region1_bytes_ = offset + bytes <= size ? bytes : size - offset;
    region2_ = nullptr;
    region2_bytes_ = 0;
    region2_offset_ = 0;
    split_block_.clear();
    if (region1_bytes_ < bytes && ppvAudioPtr2 != nullptr) {
        // The lock runs past the end and goes on at the start.
        region2_ = base;
        region2_bytes_ = bytes - region1_bytes_;
    } else if (ppvAudioPtr2 != nullptr) {
        // A lock that does not wrap can still be given in two parts. With a split of 400 in a
        // 1,000-byte lock at offset 0, the first 400 bytes are the real memory and the other 600 a
        // separate block. That block starts with the current samples, so bytes the caller leaves
        // alone keep their content when Unlock copies it back.
        const DWORD split = lock_split_fires();
        if (split > 0 && split < region1_bytes_) {
            region2_offset_ = offset + split;
            region2_bytes_ = region1_bytes_ - split;
            split_block_.assign(base + region2_offset_, base + region2_offset_ + region2_bytes_);
            region2_ = split_block_.data();
            region1_bytes_ = split;
        }
    }
    locked_ = true;
    *ppvAudioPtr1 = region1_;
    *pdwAudioBytes1 = region1_bytes_;
    if (ppvAudioPtr2 != nullptr) {
        *ppvAudioPtr2 = region2_;
        *pdwAudioBytes2 = region2_bytes_;
    }
    return call.returns(DS_OK);
}

// Both pointers must be the ones Lock gave, with null and 0 for a second region that was not
// handed out. The sizes may be smaller, to say that less was written. A refused call leaves the
// lock held, so it can be tried again.
HRESULT Buffer::Unlock(LPVOID pvAudioPtr1, DWORD dwAudioBytes1, LPVOID pvAudioPtr2,
                       DWORD dwAudioBytes2) {
    const LogEntry call(name_, "Unlock",
                        arguments(static_cast<const void*>(pvAudioPtr1), dwAudioBytes1,
                                  static_cast<const void*>(pvAudioPtr2), dwAudioBytes2));
    if (!locked_) return call.returns(DSERR_INVALIDCALL);
    if (pvAudioPtr1 != region1_ || dwAudioBytes1 > region1_bytes_) {
        return call.returns(DSERR_INVALIDPARAM);
    }
    if (pvAudioPtr2 != region2_ || dwAudioBytes2 > region2_bytes_) {
        return call.returns(DSERR_INVALIDPARAM);
    }
    // Only a split lock has a block to copy back; a wrapped second region was written straight
    // into the buffer. This must come before `note_written`, which is given the shared memory.
    if (!split_block_.empty()) {
        std::copy(split_block_.begin(), split_block_.begin() + dwAudioBytes2,
                  memory_->bytes.get() + region2_offset_);
        split_block_.clear();
    }
    note_written(*memory_, ByteRange{.offset = region1_offset_, .bytes = dwAudioBytes1},
                 ByteRange{.offset = region2_offset_, .bytes = dwAudioBytes2});
    locked_ = false;
    return call.returns(DS_OK);
}

HRESULT Buffer::Play(DWORD dwReserved1, DWORD dwReserved2, DWORD dwFlags) {
    const LogEntry call(name_, "Play", arguments(dwReserved1, dwReserved2, Hex{dwFlags}));
    if (dwReserved1 != 0) return call.returns(DSERR_INVALIDPARAM);
    // The second argument is a priority, accepted only for buffers made with DSBCAPS_LOCDEFER.
    if (dwReserved2 != 0 && (flags_ & DSBCAPS_LOCDEFER) == 0) {
        return call.returns(DSERR_INVALIDPARAM);
    }
    if ((dwFlags & ~kKnownPlayFlags) != 0) return call.returns(DSERR_INVALIDPARAM);
    if (lost_) return call.returns(DSERR_BUFFERLOST);
    if (fault_fires(Fault::Play)) return call.returns(DSERR_GENERIC);
    // A buffer already playing goes on from where it is, with the new looping.
    settle();
    playing_ = true;
    // Set after `settle`, which needs the old value. A looping buffer of 1,000 frames that has run
    // 2,500 stands at 500; with looping cleared first it would count as finished and go back to 0.
    looping_ = (dwFlags & DSBPLAY_LOOPING) != 0;
    return call.returns(DS_OK);
}

HRESULT Buffer::SetCurrentPosition(DWORD dwNewPosition) {
    const LogEntry call(name_, "SetCurrentPosition", arguments(dwNewPosition));
    if (dwNewPosition >= memory_->size) return call.returns(DSERR_INVALIDPARAM);
    // Restarts the clock count, so that time already played is not added to the new position. A
    // playing buffer goes on from there.
    settle();
    // Rounds down to a frame: byte 1,003 with 4-byte frames becomes frame 250, byte 1,000.
    start_frame_ = dwNewPosition / memory_->format.nBlockAlign;
    return call.returns(DS_OK);
}

HRESULT Buffer::SetFormat(LPCWAVEFORMATEX lpcfxFormat) {
    const LogEntry call(name_, "SetFormat", arguments(static_cast<const void*>(lpcfxFormat)));
    // Only the primary buffer's format can be set.
    return call.returns(DSERR_INVALIDCALL);
}

HRESULT Buffer::SetVolume(LONG lVolume) {
    const LogEntry call(name_, "SetVolume", arguments(lVolume));
    if ((flags_ & DSBCAPS_CTRLVOLUME) == 0) return call.returns(DSERR_CONTROLUNAVAIL);
    if (lVolume < DSBVOLUME_MIN || lVolume > DSBVOLUME_MAX) {
        return call.returns(DSERR_INVALIDPARAM);
    }
    volume_ = lVolume;
    return call.returns(DS_OK);
}

HRESULT Buffer::SetPan(LONG lPan) {
    const LogEntry call(name_, "SetPan", arguments(lPan));
    if ((flags_ & DSBCAPS_CTRLPAN) == 0) return call.returns(DSERR_CONTROLUNAVAIL);
    if (lPan < DSBPAN_LEFT || lPan > DSBPAN_RIGHT) return call.returns(DSERR_INVALIDPARAM);
    pan_ = lPan;
    return call.returns(DS_OK);
}

HRESULT Buffer::SetFrequency(DWORD dwFrequency) {
    const LogEntry call(name_, "SetFrequency", arguments(dwFrequency));
    if ((flags_ & DSBCAPS_CTRLFREQUENCY) == 0) return call.returns(DSERR_CONTROLUNAVAIL);
    // DSBFREQUENCY_ORIGINAL is replaced before the range check, because its value, 0, lies below
    // DSBFREQUENCY_MIN.
    const DWORD frequency =
        dwFrequency == DSBFREQUENCY_ORIGINAL ? memory_->format.nSamplesPerSec : dwFrequency;
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) {
        return call.returns(DSERR_INVALIDPARAM);
    }
    // Fixes the position at the old rate first; otherwise all the time since `start_time_` would
    // be recounted at the new one and the cursor would jump.
    settle();
    frequency_ = frequency;
    return call.returns(DS_OK);
}

// Keeps the position, so a later Play resumes there rather than at the start.
HRESULT Buffer::Stop() {
    const LogEntry call(name_, "Stop", "");
    settle();
    playing_ = false;
    return call.returns(DS_OK);
}

// A buffer that is not lost is left as it is and DS_OK returned. Otherwise the written mark is
// cleared on the shared memory, so the duplicates see it too, while `lost_` belongs to this buffer
// alone. Playback does not resume by itself: `lose` cleared `playing_`, so Play must be called
// again.
HRESULT Buffer::Restore() {
    const LogEntry call(name_, "Restore", "");
    if (fault_fires(Fault::Restore)) return call.returns(DSERR_BUFFERLOST);
    if (lost_) {
        // The memory comes back unwritten: the samples must be written again.
        memory_->written = false;
        lost_ = false;
    }
    return call.returns(DS_OK);
}

}  // namespace platform::dsound
