// The DirectSound device: made by DirectSoundCreate, it makes buffers and
// their duplicates. Every method checks its arguments first, answers each
// refusal with its own code, then changes state.
#include <new>

#include "platform/call_log.h"
#include "platform/call_text.h"
#include "platform/dsound_private.h"
#include "platform/faults.h"

extern "C" {
// Makes devices, and through them buffers and duplicates. The creating calls follow one path:
// check and clear the caller's out pointer, refuse bad arguments, ask the fault schedule, then
// allocate without throwing and hand the object out. A device counts its references and its
// buffers separately and deletes itself when both reach zero. Interface methods open a LogEntry
// before their checks, so refused calls are logged too.
PLATFORM_API const IID IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
PLATFORM_API const IID IID_IDirectSound = {
    0x279AFA83, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
PLATFORM_API const IID IID_IDirectSoundBuffer = {
    0x279AFA85, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
PLATFORM_API const IID IID_IDirectSound3DBuffer = {
    0x279AFA86, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
}

namespace platform::dsound {
namespace {

// The default playback device's id, the one device this platform has.
constexpr GUID kDefaultPlayback = {
    0xDEF00000, 0x9C6D, 0x47ED, {0xAA, 0xF1, 0x4D, 0xDA, 0x8F, 0x2B, 0x5C, 0x03}};

// The description sizes a caller may give: the first form and the full one.
bool description_size_known(DWORD size) {
    // The match is exact, so a description whose dwSize was left at zero is refused.
    return size == sizeof(DSBUFFERDESC1) || size == sizeof(DSBUFFERDESC);
}

constexpr WORD kBitsPerByte = 8;
constexpr WORD kMaxChannels = 2;

// PCM with one or two channels of 8 or 16 bits, its rates and alignment
// consistent. Only the first 16 bytes of the record are read.
bool format_supported(const WAVEFORMATEX& format) {
    if (format.wFormatTag != WAVE_FORMAT_PCM) return false;
    if (format.nChannels < 1 || format.nChannels > kMaxChannels) return false;
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) return false;
    // Block alignment is the bytes in one frame: 2 channels of 16 bits give 2 * 16 / 8 = 4.
    if (format.nBlockAlign != format.nChannels * format.wBitsPerSample / kBitsPerByte) return false;
    if (format.nSamplesPerSec < DSBFREQUENCY_MIN || format.nSamplesPerSec > DSBFREQUENCY_MAX) {
        return false;
    }
    // At 44100 Hz with 4-byte frames this must be 176400. The rate was bounded just above, which
    // keeps the product within a DWORD.
    return format.nAvgBytesPerSec == format.nSamplesPerSec * format.nBlockAlign;
}

std::string description_text(LPCDSBUFFERDESC description) {
    if (description == nullptr) return "null";
    // This runs before the method has checked anything, so the format is logged by address and not
    // followed.
    return "{" +
           arguments(description->dwSize, Hex{description->dwFlags}, description->dwBufferBytes,
                     description->dwReserved, static_cast<const void*>(description->lpwfxFormat)) +
           "}";
}

// Copies the part of a wave-format record that a PCM format has.
WAVEFORMATEX pcm_format_of(const WAVEFORMATEX& format) {
    WAVEFORMATEX copy{};
    copy.wFormatTag = format.wFormatTag;
    copy.nChannels = format.nChannels;
    copy.nSamplesPerSec = format.nSamplesPerSec;
    copy.nAvgBytesPerSec = format.nAvgBytesPerSec;
    copy.nBlockAlign = format.nBlockAlign;
    copy.wBitsPerSample = format.wBitsPerSample;
    // cbSize lies beyond the 16 bytes a PCM caller has to supply, so it is set here and not
    // copied.
    copy.cbSize = 0;
    return copy;
}

}  // namespace

std::string iid_text(REFIID riid) {
    if (IsEqualGUID(riid, IID_IUnknown)) return "IID_IUnknown";
    if (IsEqualGUID(riid, IID_IDirectSound)) return "IID_IDirectSound";
    if (IsEqualGUID(riid, IID_IDirectSoundBuffer)) return "IID_IDirectSoundBuffer";
    if (IsEqualGUID(riid, IID_IDirectSound3DBuffer)) return "IID_IDirectSound3DBuffer";
    return "IID_other";
}

Device::Device(std::string name) : name_(std::move(name)) {
    // The object enters the registry already holding one reference, which belongs to the caller of
    // DirectSoundCreate.
    register_device(this);
}

// This may delete the device, so the caller must not touch it afterwards.
void Device::buffer_gone() {
    --buffers_;
    destroy_when_unused();
}

// With one buffer still counted, releasing the last reference leaves the device alive; buffer_gone
// then brings the second count to zero and ends it. Unregistering comes before the delete so that
// the registry does not keep a dangling pointer.
void Device::destroy_when_unused() {
    if (references_ != 0 || buffers_ != 0) return;
    unregister_device(this);
    delete this;
}

HRESULT Device::QueryInterface(REFIID riid, void** ppvObject) {
    const LogEntry call(name_, "QueryInterface", arguments(iid_text(riid), Out{ppvObject}));
    if (ppvObject == nullptr) return call.returns(DSERR_INVALIDPARAM);
    *ppvObject = nullptr;
    if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_IDirectSound)) {
        return call.returns(E_NOINTERFACE);
    }
    // The new reference belongs to the caller, who gives it back through Release.
    ++references_;
    *ppvObject = static_cast<IDirectSound*>(this);
    return call.returns(DS_OK);
}

ULONG Device::AddRef() {
    const LogEntry call(name_, "AddRef", "");
    return call.returns_count(++references_);
}

ULONG Device::Release() {
    const LogEntry call(name_, "Release", "");
    // The count is kept in a local and logged first, because destroy_when_unused may delete this
    // object and its members could not be read after that.
    const ULONG left = --references_;
    call.returns_count(left);
    destroy_when_unused();
    return left;
}

HRESULT Device::CreateSoundBuffer(LPCDSBUFFERDESC lpcDSBufferDesc,
                                  LPLPDIRECTSOUNDBUFFER lplpDirectSoundBuffer,
                                  IUnknown* pUnkOuter) {
    const LogEntry call(name_, "CreateSoundBuffer",
                        arguments(description_text(lpcDSBufferDesc), Out{lplpDirectSoundBuffer},
                                  static_cast<const void*>(pUnkOuter)));
    // The out pointer is checked and cleared before anything else, so each later refusal leaves
    // the caller with null and not a stale pointer.
    if (lplpDirectSoundBuffer == nullptr) return call.returns(DSERR_INVALIDPARAM);
    *lplpDirectSoundBuffer = nullptr;
    if (lpcDSBufferDesc == nullptr) return call.returns(DSERR_INVALIDPARAM);
    if (pUnkOuter != nullptr) return call.returns(DSERR_NOAGGREGATION);
    if (!description_size_known(lpcDSBufferDesc->dwSize)) return call.returns(DSERR_INVALIDPARAM);

    const DWORD flags = lpcDSBufferDesc->dwFlags;
    // Only secondary buffers are made; a request for the primary one is refused before its size or
    // format is looked at.
    if ((flags & DSBCAPS_PRIMARYBUFFER) != 0) return call.returns(DSERR_UNSUPPORTED);
    const LPWAVEFORMATEX format = lpcDSBufferDesc->lpwfxFormat;
    if (format == nullptr) return call.returns(DSERR_INVALIDPARAM);
    const DWORD bytes = lpcDSBufferDesc->dwBufferBytes;
    // Both limits are themselves allowed sizes.
    if (bytes < DSBSIZE_MIN || bytes > DSBSIZE_MAX) return call.returns(DSERR_INVALIDPARAM);
    if (!format_supported(*format)) return call.returns(DSERR_BADFORMAT);
    // A buffer placed in space has one channel.
    if ((flags & DSBCAPS_CTRL3D) != 0 && format->nChannels != 1) {
        return call.returns(DSERR_INVALIDPARAM);
    }
    // The fault is asked for only after the arguments pass, so a call refused above does not use
    // up the schedule.
    if (fault_fires(Fault::CreateSoundBuffer)) return call.returns(DSERR_OUTOFMEMORY);

    // The memory is not filled: the caller writes the samples through Lock.
    std::shared_ptr<SampleMemory> memory = make_sample_memory(pcm_format_of(*format), bytes);
    if (memory == nullptr) return call.returns(DSERR_OUTOFMEMORY);
    // A failed allocation yields null here, and the shared pointer then frees the sample memory
    // when it goes out of scope.
    auto* buffer = new (std::nothrow) Buffer(next_buffer_name(), this, flags, std::move(memory));
    if (buffer == nullptr) return call.returns(DSERR_OUTOFMEMORY);
    *lplpDirectSoundBuffer = buffer;
    return call.returns(DS_OK);
}

HRESULT Device::GetCaps(LPDSCAPS lpDSCaps) {
    const LogEntry call(name_, "GetCaps", arguments(Out{lpDSCaps}));
    // The caller must fill in dwSize before the call; it is the one field read from the structure.
    if (lpDSCaps == nullptr || lpDSCaps->dwSize != sizeof(DSCAPS)) {
        return call.returns(DSERR_INVALIDPARAM);
    }
    *lpDSCaps = DSCAPS{};
    // Clearing the structure also wiped dwSize, so it is written again. Fields not set below stay
    // zero.
    lpDSCaps->dwSize = sizeof(DSCAPS);
    lpDSCaps->dwFlags = DSCAPS_PRIMARYMONO | DSCAPS_PRIMARYSTEREO | DSCAPS_PRIMARY8BIT |
                        DSCAPS_PRIMARY16BIT | DSCAPS_CONTINUOUSRATE | DSCAPS_EMULDRIVER |
                        DSCAPS_SECONDARYMONO | DSCAPS_SECONDARYSTEREO | DSCAPS_SECONDARY8BIT |
                        DSCAPS_SECONDARY16BIT;
    lpDSCaps->dwMinSecondarySampleRate = DSBFREQUENCY_MIN;
    lpDSCaps->dwMaxSecondarySampleRate = DSBFREQUENCY_MAX;
    lpDSCaps->dwPrimaryBuffers = 1;
    return call.returns(DS_OK);
}

HRESULT Device::DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER lpDsbOriginal,
                                     LPLPDIRECTSOUNDBUFFER lplpDsbDuplicate) {
    // A live original is logged by its registry name, anything else by its pointer text.
    const LogEntry call(name_, "DuplicateSoundBuffer",
                        arguments(object_name(lpDsbOriginal).empty() ? pointer_text(lpDsbOriginal)
                                                                     : object_name(lpDsbOriginal),
                                  Out{lplpDsbDuplicate}));
    if (lplpDsbDuplicate == nullptr) return call.returns(DSERR_INVALIDPARAM);
    *lplpDsbDuplicate = nullptr;
    // The lookup compares addresses with the live buffers, so a pointer to a destroyed buffer is
    // refused without being followed.
    const Buffer* original = buffer_from(lpDsbOriginal);
    if (original == nullptr) return call.returns(DSERR_INVALIDPARAM);
    // A buffer can be duplicated only by the device that made it.
    if (original->device() != this) return call.returns(DSERR_INVALIDCALL);
    if (fault_fires(Fault::DuplicateSoundBuffer)) return call.returns(DSERR_OUTOFMEMORY);

    // The copy shares the original's samples, so writing through one is heard in both. A null
    // result means it could not be made.
    Buffer* copy = original->duplicate(next_buffer_name());
    if (copy == nullptr) return call.returns(DSERR_OUTOFMEMORY);
    *lplpDsbDuplicate = copy;
    return call.returns(DS_OK);
}

HRESULT Device::SetCooperativeLevel(HWND hwnd, DWORD dwLevel) {
    const LogEntry call(name_, "SetCooperativeLevel",
                        arguments(static_cast<const void*>(hwnd), dwLevel));
    if (dwLevel < DSSCL_NORMAL || dwLevel > DSSCL_WRITEPRIMARY) {
        return call.returns(DSERR_INVALIDPARAM);
    }
    // The fault comes before the assignments, so a failed call keeps the previous window and
    // level.
    if (fault_fires(Fault::SetCooperativeLevel)) return call.returns(DSERR_ALLOCATED);
    window_ = hwnd;
    cooperative_level_ = dwLevel;
    return call.returns(DS_OK);
}

HRESULT Device::Compact() {
    const LogEntry call(name_, "Compact", "");
    // The level starts at 0, so this is refused until SetCooperativeLevel has set priority or
    // higher. Nothing is moved on success.
    if (cooperative_level_ < DSSCL_PRIORITY) return call.returns(DSERR_PRIOLEVELNEEDED);
    return call.returns(DS_OK);
}

HRESULT Device::GetSpeakerConfig(LPDWORD lpdwSpeakerConfig) {
    const LogEntry call(name_, "GetSpeakerConfig", arguments(Out{lpdwSpeakerConfig}));
    // Until SetSpeakerConfig is called this answers DSSPEAKER_STEREO; copy_out refuses a null
    // pointer.
    return copy_out(call, lpdwSpeakerConfig, speaker_config_);
}

HRESULT Device::SetSpeakerConfig(DWORD dwSpeakerConfig) {
    const LogEntry call(name_, "SetSpeakerConfig", arguments(Hex{dwSpeakerConfig}));
    // The value is stored unchecked and handed back as given.
    speaker_config_ = dwSpeakerConfig;
    return call.returns(DS_OK);
}

HRESULT Device::Initialize(LPCGUID lpcGuid) {
    const LogEntry call(name_, "Initialize", arguments(static_cast<const void*>(lpcGuid)));
    // DirectSoundCreate hands out devices ready for use, so a second initialization is refused
    // whatever the GUID.
    return call.returns(DSERR_ALREADYINITIALIZED);
}

}  // namespace platform::dsound

HRESULT DirectSoundCreate(LPCGUID lpGUID, LPDIRECTSOUND* ppDS, LPUNKNOWN pUnkOuter) {
    using namespace platform;
    const LogEntry call("", "DirectSoundCreate",
                        arguments(static_cast<const void*>(lpGUID), Out{ppDS},
                                  static_cast<const void*>(pUnkOuter)));
    if (ppDS == nullptr) return call.returns(DSERR_INVALIDPARAM);
    *ppDS = nullptr;
    if (pUnkOuter != nullptr) return call.returns(DSERR_NOAGGREGATION);
    // A null GUID asks for the default device, as does its explicit id; other ids find no driver.
    if (lpGUID != nullptr && !IsEqualGUID(*lpGUID, dsound::kDefaultPlayback)) {
        return call.returns(DSERR_NODRIVER);
    }
    if (fault_fires(Fault::DirectSoundCreate)) return call.returns(DSERR_NODRIVER);

    auto* device = new (std::nothrow) dsound::Device(dsound::next_device_name());
    if (device == nullptr) return call.returns(DSERR_OUTOFMEMORY);
    *ppDS = device;
    return call.returns(DS_OK);
}
