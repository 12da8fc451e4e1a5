// Fault injection: makes chosen platform calls fail on demand, so every
// failure path of the code above the platform can be driven in a test.
//
// A fault lets `after` calls of its kind pass, then fails the next `times`
// calls (kEveryTime: all of them until cleared). Each kind fails the way the
// real service does: a null handle, a null block, a negative result.
#pragma once

#include <cstdint>

#include "platform/export.h"

namespace platform {

enum class Fault {
    DirectSoundCreate,     // DSERR_NODRIVER: no sound device
    SetCooperativeLevel,   // DSERR_ALLOCATED
    CreateSoundBuffer,     // DSERR_OUTOFMEMORY
    DuplicateSoundBuffer,  // DSERR_OUTOFMEMORY
    QueryInterface3D,      // E_NOINTERFACE for IID_IDirectSound3DBuffer
    Lock,                  // DSERR_INVALIDCALL
    GetStatus,             // DSERR_GENERIC, with a meaningless status word left behind
    Play,                  // DSERR_GENERIC
    Restore,               // DSERR_BUFFERLOST: the buffer stays lost
    LocalAlloc,            // null block
    FindResource,          // null resource
    LoadResource,          // null handle
    LockResource,          // null pointer
    SizeofResource,        // size 0
};

inline constexpr int kEveryTime = -1;

PLATFORM_EXPORT void inject_fault(Fault fault, int after = 0, int times = 1);

// From the next Lock on (after `after` Locks, for `times` Locks), a Lock that
// would give one region gives two: the first `first_region_bytes` long, the
// second, the rest, in a separate block that Unlock writes back.
PLATFORM_EXPORT void split_locks(std::uint32_t first_region_bytes, int after = 0,
                                 int times = kEveryTime);

// Forgets every injected fault and lock split.
PLATFORM_EXPORT void clear_faults();

// Counts one call of the kind and says whether it is to fail. The platform's
// own services call it.
bool fault_fires(Fault fault);

// Counts one Lock; the length of the first region when this one is split, else 0.
std::uint32_t lock_split_fires();

}  // namespace platform
