// The software DirectSound behind platform/dsound.h: one device object per
// DirectSoundCreate, buffer objects made by it, and the registry that knows
// every live object (for validating interface pointers handed back to the
// platform, for the mixer and for the test controls).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/call_log.h"
#include "platform/dsound.h"
#include "platform/sample_memory.h"
#include "platform/sound_clock.h"

namespace platform::dsound {

// What a getter answers: `value` written through `out`, or
// DSERR_INVALIDPARAM when `out` is null.
template <typename T>
HRESULT copy_out(const LogEntry& call, T* out, const T& value) {
    if (out == nullptr) return call.returns(DSERR_INVALIDPARAM);
    *out = value;
    return call.returns(DS_OK);
}

class Buffer;

class Device final : public IDirectSound {
  public:
    explicit Device(std::string name);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateSoundBuffer(LPCDSBUFFERDESC lpcDSBufferDesc,
                                                LPLPDIRECTSOUNDBUFFER lplpDirectSoundBuffer,
                                                IUnknown* pUnkOuter) override;
    HRESULT STDMETHODCALLTYPE GetCaps(LPDSCAPS lpDSCaps) override;
    HRESULT STDMETHODCALLTYPE DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER lpDsbOriginal,
                                                   LPLPDIRECTSOUNDBUFFER lplpDsbDuplicate) override;
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND hwnd, DWORD dwLevel) override;
    HRESULT STDMETHODCALLTYPE Compact() override;
    HRESULT STDMETHODCALLTYPE GetSpeakerConfig(LPDWORD lpdwSpeakerConfig) override;
    HRESULT STDMETHODCALLTYPE SetSpeakerConfig(DWORD dwSpeakerConfig) override;
    HRESULT STDMETHODCALLTYPE Initialize(LPCGUID lpcGuid) override;

    const std::string& name() const { return name_; }
    ULONG references() const { return references_; }

    // A buffer of this device came or went. The device object itself goes
    // when its last reference and its last buffer are gone.
    void buffer_made() { ++buffers_; }
    void buffer_gone();

  private:
    void destroy_when_unused();

    std::string name_;
    ULONG references_ = 1;
    std::uint32_t buffers_ = 0;
    DWORD cooperative_level_ = 0;
    HWND window_ = nullptr;
    DWORD speaker_config_ = DSSPEAKER_STEREO;
};

class Buffer final : public IDirectSoundBuffer, public IDirectSound3DBuffer {
  public:
    Buffer(std::string name, Device* device, DWORD flags, std::shared_ptr<SampleMemory> memory);

    // IUnknown, shared by both interfaces: one reference count per object.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDirectSoundBuffer
    HRESULT STDMETHODCALLTYPE GetCaps(LPDSBCAPS lpDSBufferCaps) override;
    HRESULT STDMETHODCALLTYPE GetCurrentPosition(LPDWORD lpdwCurrentPlayCursor,
                                                 LPDWORD lpdwCurrentWriteCursor) override;
    HRESULT STDMETHODCALLTYPE GetFormat(LPWAVEFORMATEX lpwfxFormat, DWORD dwSizeAllocated,
                                        LPDWORD lpdwSizeWritten) override;
    HRESULT STDMETHODCALLTYPE GetVolume(LPLONG lplVolume) override;
    HRESULT STDMETHODCALLTYPE GetPan(LPLONG lplpan) override;
    HRESULT STDMETHODCALLTYPE GetFrequency(LPDWORD lpdwFrequency) override;
    HRESULT STDMETHODCALLTYPE GetStatus(LPDWORD lpdwStatus) override;
    HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTSOUND lpDirectSound,
                                         LPCDSBUFFERDESC lpcDSBufferDesc) override;
    HRESULT STDMETHODCALLTYPE Lock(DWORD dwOffset, DWORD dwBytes, LPVOID* ppvAudioPtr1,
                                   LPDWORD pdwAudioBytes1, LPVOID* ppvAudioPtr2,
                                   LPDWORD pdwAudioBytes2, DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE Play(DWORD dwReserved1, DWORD dwReserved2, DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE SetCurrentPosition(DWORD dwNewPosition) override;
    HRESULT STDMETHODCALLTYPE SetFormat(LPCWAVEFORMATEX lpcfxFormat) override;
    HRESULT STDMETHODCALLTYPE SetVolume(LONG lVolume) override;
    HRESULT STDMETHODCALLTYPE SetPan(LONG lPan) override;
    HRESULT STDMETHODCALLTYPE SetFrequency(DWORD dwFrequency) override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Unlock(LPVOID pvAudioPtr1, DWORD dwAudioBytes1, LPVOID pvAudioPtr2,
                                     DWORD dwAudioBytes2) override;
    HRESULT STDMETHODCALLTYPE Restore() override;

    // IDirectSound3DBuffer: the parameters are kept; the mixer renders the
    // buffer as a plain one.
    HRESULT STDMETHODCALLTYPE GetAllParameters(LPDS3DBUFFER lpDs3dBuffer) override;
    HRESULT STDMETHODCALLTYPE GetConeAngles(LPDWORD lpdwInsideConeAngle,
                                            LPDWORD lpdwOutsideConeAngle) override;
    HRESULT STDMETHODCALLTYPE GetConeOrientation(LPD3DVECTOR lpvOrientation) override;
    HRESULT STDMETHODCALLTYPE GetConeOutsideVolume(LPLONG lplConeOutsideVolume) override;
    HRESULT STDMETHODCALLTYPE GetMaxDistance(LPD3DVALUE lpflMaxDistance) override;
    HRESULT STDMETHODCALLTYPE GetMinDistance(LPD3DVALUE lpflMinDistance) override;
    HRESULT STDMETHODCALLTYPE GetMode(LPDWORD lpwdMode) override;
    HRESULT STDMETHODCALLTYPE GetPosition(LPD3DVECTOR lpvPosition) override;
    HRESULT STDMETHODCALLTYPE GetVelocity(LPD3DVECTOR lpvVelocity) override;
    HRESULT STDMETHODCALLTYPE SetAllParameters(LPCDS3DBUFFER lpcDs3dBuffer, DWORD dwApply) override;
    HRESULT STDMETHODCALLTYPE SetConeAngles(DWORD dwInsideConeAngle, DWORD dwOutsideConeAngle,
                                            DWORD dwApply) override;
    HRESULT STDMETHODCALLTYPE SetConeOrientation(D3DVALUE x, D3DVALUE y, D3DVALUE z,
                                                 DWORD dwApply) override;
    HRESULT STDMETHODCALLTYPE SetConeOutsideVolume(LONG lConeOutsideVolume, DWORD dwApply) override;
    HRESULT STDMETHODCALLTYPE SetMaxDistance(D3DVALUE flMaxDistance, DWORD dwApply) override;
    HRESULT STDMETHODCALLTYPE SetMinDistance(D3DVALUE flMinDistance, DWORD dwApply) override;
    HRESULT STDMETHODCALLTYPE SetMode(DWORD dwMode, DWORD dwApply) override;
    HRESULT STDMETHODCALLTYPE SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z,
                                          DWORD dwApply) override;
    HRESULT STDMETHODCALLTYPE SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z,
                                          DWORD dwApply) override;

    // The platform's side.
    const std::string& name() const { return name_; }
    Device* device() const { return device_; }
    ULONG references() const { return references_; }
    DWORD flags() const { return flags_; }
    const std::shared_ptr<SampleMemory>& memory() const { return memory_; }
    DWORD frame_count() const;

    // Where the buffer is at a time: playing or not, and the frame it plays.
    struct Playback {
        bool playing;
        bool looping;
        double frame;  // with the fraction of a frame, for the mixer
    };
    Playback playback_at(SoundTime time) const;

    LONG volume() const { return volume_; }
    LONG pan() const { return pan_; }
    DWORD frequency() const { return frequency_; }
    bool lost() const { return lost_; }

    // The buffer loses its memory, as when another program takes the device.
    void lose();

    // A new buffer that shares this one's samples, stopped at its start.
    Buffer* duplicate(std::string name) const;

  private:
    // Brings the stored state up to the current time: a one-shot buffer that
    // has reached its end is stopped and rewound.
    void settle();
    DWORD position_bytes() const;        // the play cursor
    DWORD write_position_bytes() const;  // where writing is safe: ahead of the play cursor

    std::string name_;
    Device* device_;
    DWORD flags_;
    std::shared_ptr<SampleMemory> memory_;
    ULONG references_ = 1;

    bool playing_ = false;
    bool looping_ = false;
    bool lost_ = false;
    DWORD start_frame_ = 0;    // the frame played at start_time_
    SoundTime start_time_{0};  // when the buffer last started or was settled

    LONG volume_ = DSBVOLUME_MAX;
    LONG pan_ = DSBPAN_CENTER;
    DWORD frequency_;

    // An open Lock: the regions handed out, and the block that stands in for
    // the second region when a Lock is split.
    bool locked_ = false;
    void* region1_ = nullptr;
    DWORD region1_bytes_ = 0;
    DWORD region1_offset_ = 0;  // where the regions lie in the sample memory
    void* region2_ = nullptr;
    DWORD region2_bytes_ = 0;
    DWORD region2_offset_ = 0;
    std::vector<BYTE> split_block_;

    DS3DBUFFER parameters_3d_;
};

// The registry of live objects.
void register_device(Device* device);
void unregister_device(Device* device);
void register_buffer(Buffer* buffer);
void unregister_buffer(Buffer* buffer);
const std::vector<Buffer*>& live_buffer_list();
std::string next_device_name();
std::string next_buffer_name();

// The one helper from an interface pointer handed to the platform to the
// buffer object behind it; null for a pointer that is not a live buffer.
Buffer* buffer_from(IDirectSoundBuffer* iface);

// The log's names of IIDs and structures.
std::string iid_text(REFIID riid);

}  // namespace platform::dsound
