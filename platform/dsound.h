// DirectSound: the sound device and its buffers.
//
// The Windows build takes the system's interfaces. The native build declares
// the same interfaces here, with the same method order, names, records,
// constants and result codes, and the platform library implements them in
// software (a device, buffers that keep time, a mixer). Code written against
// one compiles unchanged against the other.
#pragma once

#include "platform/win32.h"

#if defined(_WIN32)
#include <dsound.h>
#include <mmsystem.h>
#else
#include <cstdint>

using ULONG = std::uint32_t;
using LPLONG = LONG*;
using LPDWORD = DWORD*;
using D3DVALUE = float;
using LPD3DVALUE = D3DVALUE*;

#define STDMETHODCALLTYPE
#define WINAPI

// The sizes add up to 16 bytes with no padding (4 + 2 + 2 + 8), the layout COM gives an
// identifier.
struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
using IID = GUID;
using REFIID = const IID&;
using REFGUID = const GUID&;
using LPCGUID = const GUID*;

// Equal only when all four parts match; the cheap integer parts are compared first, so the byte
// loop runs only for identifiers that agree on them.
inline bool IsEqualGUID(REFGUID a, REFGUID b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i]) return false;
    }
    return true;
}

// Result codes.
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
// Only the sign decides, so a positive code counts as success too. Testing for equality with DS_OK
// is stricter than this.
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT DS_OK = 0;
// The failure codes have the top bit set and rely on HRESULT being a signed 32-bit type: in a
// wider one 0x80004002 would stay positive and FAILED would miss it.
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
inline constexpr HRESULT DSERR_ALLOCATED = static_cast<HRESULT>(0x8878000A);
inline constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001E);
inline constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057);
inline constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032);
inline constexpr HRESULT DSERR_GENERIC = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT DSERR_PRIOLEVELNEEDED = static_cast<HRESULT>(0x88780046);
inline constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
inline constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064);
inline constexpr HRESULT DSERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001);
inline constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078);
inline constexpr HRESULT DSERR_ALREADYINITIALIZED = static_cast<HRESULT>(0x88780082);
inline constexpr HRESULT DSERR_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
inline constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096);
inline constexpr HRESULT DSERR_OTHERAPPHASPRIO = static_cast<HRESULT>(0x887800A0);
inline constexpr HRESULT DSERR_UNINITIALIZED = static_cast<HRESULT>(0x887800AA);
// The same value under a second name, as DS_OK is to S_OK, so one switch can't have a case for
// both.
inline constexpr HRESULT DSERR_NOINTERFACE = E_NOINTERFACE;

// The wave-format record, byte-packed as in a WAVE file's "fmt " chunk.
#pragma pack(push, 1)
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    // For PCM this is nSamplesPerSec times nBlockAlign: 22050 Hz in 16-bit stereo gives 22050 * 4
    // = 88200.
    DWORD nAvgBytesPerSec;
    // The bytes of one sample across all channels, nChannels * wBitsPerSample / 8 for PCM: 2 * 16
    // / 8 = 4. Offsets and lengths in a buffer should be multiples of it, or the channels and
    // sample bytes fall out of step.
    WORD nBlockAlign;
    WORD wBitsPerSample;
    // Counts the extra format bytes that follow the record, not the record itself. Packing keeps
    // the record at 18 bytes; without it the compiler would pad it to 20.
    WORD cbSize;
};
#pragma pack(pop)
using LPWAVEFORMATEX = WAVEFORMATEX*;
using LPCWAVEFORMATEX = const WAVEFORMATEX*;
inline constexpr WORD WAVE_FORMAT_PCM = 1;

struct D3DVECTOR {
    float x;
    float y;
    float z;
};
using LPD3DVECTOR = D3DVECTOR*;

// Cooperative levels.
inline constexpr DWORD DSSCL_NORMAL = 1;
// The levels are plain numbers, not flags: 3 is DSSCL_EXCLUSIVE, not a union of 1 and 2. Compare
// them whole, never by bit.
inline constexpr DWORD DSSCL_PRIORITY = 2;
inline constexpr DWORD DSSCL_EXCLUSIVE = 3;
inline constexpr DWORD DSSCL_WRITEPRIMARY = 4;

// Buffer capabilities.
inline constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
// These are bits to combine with |. A buffer's set is fixed when it is created, so a control it
// will need later must be asked for then.
inline constexpr DWORD DSBCAPS_STATIC = 0x00000002;
inline constexpr DWORD DSBCAPS_LOCHARDWARE = 0x00000004;
inline constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x00000008;
inline constexpr DWORD DSBCAPS_CTRL3D = 0x00000010;
// Each CTRL bit unlocks the matching setters: without this one, SetFrequency answers
// DSERR_CONTROLUNAVAIL.
inline constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
inline constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040;
inline constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
inline constexpr DWORD DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100;
inline constexpr DWORD DSBCAPS_CTRLFX = 0x00000200;
inline constexpr DWORD DSBCAPS_STICKYFOCUS = 0x00004000;
inline constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x00008000;
inline constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;
inline constexpr DWORD DSBCAPS_MUTE3DATMAXDISTANCE = 0x00020000;
inline constexpr DWORD DSBCAPS_LOCDEFER = 0x00040000;

// The play, status and capability flags number the same ideas differently. Looping is 1 here but 4
// in a status, where 1 means playing, so testing a status against DSBPLAY_LOOPING would find any
// playing buffer.
inline constexpr DWORD DSBPLAY_LOOPING = 0x00000001;
inline constexpr DWORD DSBPLAY_LOCHARDWARE = 0x00000002;
inline constexpr DWORD DSBPLAY_LOCSOFTWARE = 0x00000004;
inline constexpr DWORD DSBPLAY_TERMINATEBY_TIME = 0x00000008;
inline constexpr DWORD DSBPLAY_TERMINATEBY_DISTANCE = 0x00000010;
inline constexpr DWORD DSBPLAY_TERMINATEBY_PRIORITY = 0x00000020;

inline constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
inline constexpr DWORD DSBSTATUS_BUFFERLOST = 0x00000002;
inline constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;
inline constexpr DWORD DSBSTATUS_LOCHARDWARE = 0x00000008;
inline constexpr DWORD DSBSTATUS_LOCSOFTWARE = 0x00000010;
inline constexpr DWORD DSBSTATUS_TERMINATED = 0x00000020;

// Takes the write cursor as the start, so Lock ignores its offset argument; DSBLOCK_ENTIREBUFFER
// makes it ignore the byte count instead.
inline constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x00000001;
inline constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002;

inline constexpr DWORD DSBSIZE_MIN = 4;
inline constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;
// Pan is in hundredths of a decibel and works by quietening the opposite side: -10000 lowers the
// right channel by 100 dB and leaves the left at full level.
inline constexpr LONG DSBPAN_LEFT = -10000;
inline constexpr LONG DSBPAN_CENTER = 0;
inline constexpr LONG DSBPAN_RIGHT = 10000;
// Volume is attenuation in hundredths of a decibel, so 0 is the loudest and nothing amplifies.
// -600 is 6 dB down, about half the amplitude.
inline constexpr LONG DSBVOLUME_MAX = 0;
inline constexpr LONG DSBVOLUME_MIN = -10000;
inline constexpr DWORD DSBFREQUENCY_MIN = 100;
inline constexpr DWORD DSBFREQUENCY_MAX = 100000;
// Asks for the rate of the buffer's own format. It lies below DSBFREQUENCY_MIN, so a range check
// has to let 0 through first.
inline constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;

inline constexpr DWORD DSSPEAKER_STEREO = 4;

inline constexpr DWORD DS3D_IMMEDIATE = 0x00000000;
// Holds a 3D change back until the deferred settings are committed, so that several changes are
// heard together.
inline constexpr DWORD DS3D_DEFERRED = 0x00000001;
inline constexpr DWORD DS3DMODE_NORMAL = 0x00000000;
inline constexpr DWORD DS3DMODE_HEADRELATIVE = 0x00000001;
inline constexpr DWORD DS3DMODE_DISABLE = 0x00000002;
inline constexpr DWORD DS3D_MINCONEANGLE = 0;
inline constexpr DWORD DS3D_MAXCONEANGLE = 360;
// With both cones at the full circle no direction lies outside them, so a source sounds the same
// whichever way it faces until the angles are narrowed.
inline constexpr DWORD DS3D_DEFAULTCONEANGLE = 360;
inline constexpr LONG DS3D_DEFAULTCONEOUTSIDEVOLUME = DSBVOLUME_MAX;
inline constexpr float DS3D_DEFAULTMINDISTANCE = 1.0f;
inline constexpr float DS3D_DEFAULTMAXDISTANCE = 1000000000.0f;

// The caller sets dwSize before GetCaps, which uses it to tell which form of the record it was
// handed. The same holds for the other records here that begin with dwSize.
struct DSCAPS {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwMinSecondarySampleRate;
    DWORD dwMaxSecondarySampleRate;
    DWORD dwPrimaryBuffers;
    DWORD dwMaxHwMixingAllBuffers;
    DWORD dwMaxHwMixingStaticBuffers;
    DWORD dwMaxHwMixingStreamingBuffers;
    DWORD dwFreeHwMixingAllBuffers;
    DWORD dwFreeHwMixingStaticBuffers;
    DWORD dwFreeHwMixingStreamingBuffers;
    DWORD dwMaxHw3DAllBuffers;
    DWORD dwMaxHw3DStaticBuffers;
    DWORD dwMaxHw3DStreamingBuffers;
    DWORD dwFreeHw3DAllBuffers;
    DWORD dwFreeHw3DStaticBuffers;
    DWORD dwFreeHw3DStreamingBuffers;
    DWORD dwTotalHwMemBytes;
    DWORD dwFreeHwMemBytes;
    DWORD dwMaxContigFreeHwMemBytes;
    DWORD dwUnlockTransferRateHwBuffers;
    DWORD dwPlayCpuOverheadSwBuffers;
    DWORD dwReserved1;
    DWORD dwReserved2;
};
using LPDSCAPS = DSCAPS*;

inline constexpr DWORD DSCAPS_PRIMARYMONO = 0x00000001;
inline constexpr DWORD DSCAPS_PRIMARYSTEREO = 0x00000002;
inline constexpr DWORD DSCAPS_PRIMARY8BIT = 0x00000004;
inline constexpr DWORD DSCAPS_PRIMARY16BIT = 0x00000008;
inline constexpr DWORD DSCAPS_CONTINUOUSRATE = 0x00000010;
inline constexpr DWORD DSCAPS_EMULDRIVER = 0x00000020;
// The secondary format bits are the primary ones moved up eight places: 0x1 becomes 0x100 and 0x8
// becomes 0x800.
inline constexpr DWORD DSCAPS_SECONDARYMONO = 0x00000100;
inline constexpr DWORD DSCAPS_SECONDARYSTEREO = 0x00000200;
inline constexpr DWORD DSCAPS_SECONDARY8BIT = 0x00000400;
inline constexpr DWORD DSCAPS_SECONDARY16BIT = 0x00000800;

struct DSBCAPS {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwUnlockTransferRate;
    DWORD dwPlayCpuOverhead;
};
using LPDSBCAPS = DSBCAPS*;

// The buffer description in its first form (without a 3D algorithm).
struct DSBUFFERDESC1 {
    DWORD dwSize;
    DWORD dwFlags;
    // Zero for a primary buffer, whose size the device decides; a secondary buffer needs a size
    // from DSBSIZE_MIN to DSBSIZE_MAX.
    DWORD dwBufferBytes;
    DWORD dwReserved;
    // Null for a primary buffer, whose format is set afterwards through SetFormat.
    LPWAVEFORMATEX lpwfxFormat;
};
using LPCDSBUFFERDESC1 = const DSBUFFERDESC1*;

// Begins with the same fields in the same order as DSBUFFERDESC1, so a pointer to the shorter
// record can be passed as this type. dwSize tells them apart, and guid3DAlgorithm may be read only
// when the size covers it.
struct DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    LPWAVEFORMATEX lpwfxFormat;
    GUID guid3DAlgorithm;
};
using LPDSBUFFERDESC = DSBUFFERDESC*;
using LPCDSBUFFERDESC = const DSBUFFERDESC*;

struct DS3DBUFFER {
    DWORD dwSize;
    D3DVECTOR vPosition;
    D3DVECTOR vVelocity;
    DWORD dwInsideConeAngle;
    DWORD dwOutsideConeAngle;
    D3DVECTOR vConeOrientation;
    LONG lConeOutsideVolume;
    D3DVALUE flMinDistance;
    D3DVALUE flMaxDistance;
    DWORD dwMode;
};
using LPDS3DBUFFER = DS3DBUFFER*;
using LPCDS3DBUFFER = const DS3DBUFFER*;

// The order of the virtual methods here and in the interfaces below is the order of their table
// slots. Moving or inserting one breaks binary callers built against the old order, even though
// the source still compiles.
struct IUnknown {
    // Success hands the caller a reference of its own, to be given up with Release.
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE Release() = 0;

  protected:
    // Protected, so delete through an interface pointer doesn't compile and Release is the way to
    // let go of an object. It is also not virtual, because a virtual destructor would add slots to
    // the table.
    ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

struct IDirectSound;
struct IDirectSoundBuffer;
using LPDIRECTSOUND = IDirectSound*;
using LPDIRECTSOUNDBUFFER = IDirectSoundBuffer*;
using LPLPDIRECTSOUNDBUFFER = IDirectSoundBuffer**;

struct IDirectSound : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CreateSoundBuffer(LPCDSBUFFERDESC lpcDSBufferDesc,
                                                        LPLPDIRECTSOUNDBUFFER lplpDirectSoundBuffer,
                                                        IUnknown* pUnkOuter) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCaps(LPDSCAPS lpDSCaps) = 0;
    // The duplicate shares the original's sample memory but has its own position, volume, pan and
    // frequency. Writing samples through either one changes what both play.
    virtual HRESULT STDMETHODCALLTYPE DuplicateSoundBuffer(
        LPDIRECTSOUNDBUFFER lpDsbOriginal, LPLPDIRECTSOUNDBUFFER lplpDsbDuplicate) = 0;
    // Comes before work on buffers: changing the primary buffer's format, for one, needs at least
    // DSSCL_PRIORITY.
    virtual HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND hwnd, DWORD dwLevel) = 0;
    virtual HRESULT STDMETHODCALLTYPE Compact() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSpeakerConfig(LPDWORD lpdwSpeakerConfig) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSpeakerConfig(DWORD dwSpeakerConfig) = 0;
    // For objects made through COM's own creation call. One from DirectSoundCreate is initialised
    // already and answers DSERR_ALREADYINITIALIZED.
    virtual HRESULT STDMETHODCALLTYPE Initialize(LPCGUID lpcGuid) = 0;

  protected:
    ~IDirectSound() = default;
};

struct IDirectSoundBuffer : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetCaps(LPDSBCAPS lpDSBufferCaps) = 0;
    // The bytes from the play cursor up to the write cursor are already committed to the device,
    // so new samples belong at or after the write cursor. Either pointer may be null when that
    // cursor isn't wanted.
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPosition(LPDWORD lpdwCurrentPlayCursor,
                                                         LPDWORD lpdwCurrentWriteCursor) = 0;
    // Formats vary in length, so a caller can pass a null format first to learn the size, then
    // call again with enough room.
    virtual HRESULT STDMETHODCALLTYPE GetFormat(LPWAVEFORMATEX lpwfxFormat, DWORD dwSizeAllocated,
                                                LPDWORD lpdwSizeWritten) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVolume(LPLONG lplVolume) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPan(LPLONG lplpan) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFrequency(LPDWORD lpdwFrequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStatus(LPDWORD lpdwStatus) = 0;
    virtual HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTSOUND lpDirectSound,
                                                 LPCDSBUFFERDESC lpcDSBufferDesc) = 0;
    // The buffer is circular, so a range running past its end comes back in two pieces. In a
    // 1000-byte buffer, 400 bytes from offset 800 give 200 at the first pointer and 200 from the
    // start at the second. Without a wrap the second pointer is null and its count 0.
    virtual HRESULT STDMETHODCALLTYPE Lock(DWORD dwOffset, DWORD dwBytes, LPVOID* ppvAudioPtr1,
                                           LPDWORD pdwAudioBytes1, LPVOID* ppvAudioPtr2,
                                           LPDWORD pdwAudioBytes2, DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE Play(DWORD dwReserved1, DWORD dwReserved2, DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCurrentPosition(DWORD dwNewPosition) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFormat(LPCWAVEFORMATEX lpcfxFormat) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetVolume(LONG lVolume) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPan(LONG lPan) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFrequency(DWORD dwFrequency) = 0;
    // Leaves the play cursor where it is, so the next Play goes on from there; starting over needs
    // SetCurrentPosition(0).
    virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
    // Takes the pointers Lock returned, with the bytes really written to each piece, which may be
    // fewer than were locked.
    virtual HRESULT STDMETHODCALLTYPE Unlock(LPVOID pvAudioPtr1, DWORD dwAudioBytes1,
                                             LPVOID pvAudioPtr2, DWORD dwAudioPtr2) = 0;
    // Brings back the memory of a lost buffer but not its samples, which the caller must write
    // again before playing.
    virtual HRESULT STDMETHODCALLTYPE Restore() = 0;

  protected:
    ~IDirectSoundBuffer() = default;
};

// Reached by QueryInterface on a buffer created with DSBCAPS_CTRL3D. Each setter ends with
// dwApply, either DS3D_IMMEDIATE or DS3D_DEFERRED.
struct IDirectSound3DBuffer : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetAllParameters(LPDS3DBUFFER lpDs3dBuffer) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetConeAngles(LPDWORD lpdwInsideConeAngle,
                                                    LPDWORD lpdwOutsideConeAngle) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetConeOrientation(LPD3DVECTOR lpvOrientation) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetConeOutsideVolume(LPLONG lplConeOutsideVolume) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMaxDistance(LPD3DVALUE lpflMaxDistance) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMinDistance(LPD3DVALUE lpflMinDistance) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMode(LPDWORD lpwdMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPosition(LPD3DVECTOR lpvPosition) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVelocity(LPD3DVECTOR lpvVelocity) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAllParameters(LPCDS3DBUFFER lpcDs3dBuffer,
                                                       DWORD dwApply) = 0;
    // Angles are in whole degrees from DS3D_MINCONEANGLE to DS3D_MAXCONEANGLE, and the inside one
    // may not exceed the outside one.
    virtual HRESULT STDMETHODCALLTYPE SetConeAngles(DWORD dwInsideConeAngle,
                                                    DWORD dwOutsideConeAngle, DWORD dwApply) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetConeOrientation(D3DVALUE x, D3DVALUE y, D3DVALUE z,
                                                         DWORD dwApply) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetConeOutsideVolume(LONG lConeOutsideVolume,
                                                           DWORD dwApply) = 0;
    // Beyond this distance the sound gets no quieter; it isn't silenced unless the buffer has
    // DSBCAPS_MUTE3DATMAXDISTANCE.
    virtual HRESULT STDMETHODCALLTYPE SetMaxDistance(D3DVALUE flMaxDistance, DWORD dwApply) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMinDistance(D3DVALUE flMinDistance, DWORD dwApply) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMode(DWORD dwMode, DWORD dwApply) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z,
                                                  DWORD dwApply) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z,
                                                  DWORD dwApply) = 0;

  protected:
    ~IDirectSound3DBuffer() = default;
};

// The identifier passed to QueryInterface must match the type of the pointer that receives the
// result: the void** hides a mismatch from the compiler.
PLATFORM_API const IID IID_IUnknown;
PLATFORM_API const IID IID_IDirectSound;
PLATFORM_API const IID IID_IDirectSoundBuffer;
PLATFORM_API const IID IID_IDirectSound3DBuffer;

// A null lpGUID picks the default device. pUnkOuter must be null, since aggregation isn't
// supported.
PLATFORM_API HRESULT WINAPI DirectSoundCreate(LPCGUID lpGUID, LPDIRECTSOUND* ppDS,
                                              LPUNKNOWN pUnkOuter);
#endif
