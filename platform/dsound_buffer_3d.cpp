// The 3D-buffer interface of a buffer made with DSBCAPS_CTRL3D: where the
// sound sits in space, its cone and distances. The values are checked and
// kept; the mixer renders the buffer as a plain one.
#include "platform/call_log.h"
#include "platform/call_text.h"
#include "platform/dsound_private.h"

namespace platform::dsound {
namespace {

// Both values lead to the same result in the setters below: the parameter is stored at once.
// Anything else is refused.
bool apply_known(DWORD apply) {
    return apply == DS3D_IMMEDIATE || apply == DS3D_DEFERRED;
}

// The inside cone has to fit within the outside one: 90 and 120 pass, 120 and 90 do not. Equal
// angles are allowed. The angles are unsigned, so no lower bound is needed.
bool cone_angles_valid(DWORD inside, DWORD outside) {
    return inside <= DS3D_MAXCONEANGLE && outside <= DS3D_MAXCONEANGLE && inside <= outside;
}

// The modes are numbered from 0 without gaps and DS3DMODE_DISABLE is the last, so one comparison
// covers them.
bool mode_known(DWORD mode) {
    return mode <= DS3DMODE_DISABLE;
}

// Text for the log only. The setters that take a vector append the apply value to it themselves.
std::string vector_text(D3DVALUE x, D3DVALUE y, D3DVALUE z) {
    return arguments(x, y, z);
}

}  // namespace

// The size is checked before the copy because the whole structure is overwritten, `dwSize`
// included. The stored copy keeps the right size, so the caller's structure can go straight back
// into SetAllParameters.
HRESULT Buffer::GetAllParameters(LPDS3DBUFFER lpDs3dBuffer) {
    const LogEntry call(name_, "GetAllParameters", arguments(Out{lpDs3dBuffer}));
    if (lpDs3dBuffer == nullptr || lpDs3dBuffer->dwSize != sizeof(DS3DBUFFER)) {
        return call.returns(DSERR_INVALIDPARAM);
    }
    *lpDs3dBuffer = parameters_3d_;
    return call.returns(DS_OK);
}

// Both pointers are required, unlike in GetCurrentPosition, where one may be null. Nothing is
// written unless both are there.
HRESULT Buffer::GetConeAngles(LPDWORD lpdwInsideConeAngle, LPDWORD lpdwOutsideConeAngle) {
    const LogEntry call(name_, "GetConeAngles",
                        arguments(Out{lpdwInsideConeAngle}, Out{lpdwOutsideConeAngle}));
    if (lpdwInsideConeAngle == nullptr || lpdwOutsideConeAngle == nullptr) {
        return call.returns(DSERR_INVALIDPARAM);
    }
    *lpdwInsideConeAngle = parameters_3d_.dwInsideConeAngle;
    *lpdwOutsideConeAngle = parameters_3d_.dwOutsideConeAngle;
    return call.returns(DS_OK);
}

// The getters of a single value, from here to GetVelocity, hand the log entry, the caller's
// pointer and the stored field to `copy_out` and return its answer.
HRESULT Buffer::GetConeOrientation(LPD3DVECTOR lpvOrientation) {
    const LogEntry call(name_, "GetConeOrientation", arguments(Out{lpvOrientation}));
    return copy_out(call, lpvOrientation, parameters_3d_.vConeOrientation);
}

HRESULT Buffer::GetConeOutsideVolume(LPLONG lplConeOutsideVolume) {
    const LogEntry call(name_, "GetConeOutsideVolume", arguments(Out{lplConeOutsideVolume}));
    return copy_out(call, lplConeOutsideVolume, parameters_3d_.lConeOutsideVolume);
}

HRESULT Buffer::GetMaxDistance(LPD3DVALUE lpflMaxDistance) {
    const LogEntry call(name_, "GetMaxDistance", arguments(Out{lpflMaxDistance}));
    return copy_out(call, lpflMaxDistance, parameters_3d_.flMaxDistance);
}

HRESULT Buffer::GetMinDistance(LPD3DVALUE lpflMinDistance) {
    const LogEntry call(name_, "GetMinDistance", arguments(Out{lpflMinDistance}));
    return copy_out(call, lpflMinDistance, parameters_3d_.flMinDistance);
}

HRESULT Buffer::GetMode(LPDWORD lpwdMode) {
    const LogEntry call(name_, "GetMode", arguments(Out{lpwdMode}));
    return copy_out(call, lpwdMode, parameters_3d_.dwMode);
}

HRESULT Buffer::GetPosition(LPD3DVECTOR lpvPosition) {
    const LogEntry call(name_, "GetPosition", arguments(Out{lpvPosition}));
    return copy_out(call, lpvPosition, parameters_3d_.vPosition);
}

HRESULT Buffer::GetVelocity(LPD3DVECTOR lpvVelocity) {
    const LogEntry call(name_, "GetVelocity", arguments(Out{lpvVelocity}));
    return copy_out(call, lpvVelocity, parameters_3d_.vVelocity);
}

// All or nothing: the checks come before the single assignment, so one bad field leaves the old
// parameters whole. Position, velocity and cone orientation are taken as given.
HRESULT Buffer::SetAllParameters(LPCDS3DBUFFER lpcDs3dBuffer, DWORD dwApply) {
    const LogEntry call(name_, "SetAllParameters",
                        arguments(static_cast<const void*>(lpcDs3dBuffer), dwApply));
    if (lpcDs3dBuffer == nullptr || lpcDs3dBuffer->dwSize != sizeof(DS3DBUFFER)) {
        return call.returns(DSERR_INVALIDPARAM);
    }
    // The distances are tested as `!(x > 0)` rather than `x <= 0` because a NaN fails every
    // comparison; written this way it is refused along with zero and negative values.
    if (!apply_known(dwApply) || !mode_known(lpcDs3dBuffer->dwMode) ||
        !cone_angles_valid(lpcDs3dBuffer->dwInsideConeAngle, lpcDs3dBuffer->dwOutsideConeAngle) ||
        lpcDs3dBuffer->lConeOutsideVolume < DSBVOLUME_MIN ||
        lpcDs3dBuffer->lConeOutsideVolume > DSBVOLUME_MAX || !(lpcDs3dBuffer->flMinDistance > 0) ||
        !(lpcDs3dBuffer->flMaxDistance > 0)) {
        return call.returns(DSERR_INVALIDPARAM);
    }
    // Copies `dwSize` as well, which the first check has shown to be right, so GetAllParameters
    // keeps returning a valid structure.
    parameters_3d_ = *lpcDs3dBuffer;
    return call.returns(DS_OK);
}

// The angles are set as a pair because the rule ties them together. To go from 90 and 120 to 150
// and 200, one angle at a time could pass through 150 and 120, which is refused.
HRESULT Buffer::SetConeAngles(DWORD dwInsideConeAngle, DWORD dwOutsideConeAngle, DWORD dwApply) {
    const LogEntry call(name_, "SetConeAngles",
                        arguments(dwInsideConeAngle, dwOutsideConeAngle, dwApply));
    if (!apply_known(dwApply) || !cone_angles_valid(dwInsideConeAngle, dwOutsideConeAngle)) {
        return call.returns(DSERR_INVALIDPARAM);
    }
    parameters_3d_.dwInsideConeAngle = dwInsideConeAngle;
    parameters_3d_.dwOutsideConeAngle = dwOutsideConeAngle;
    return call.returns(DS_OK);
}

// The vector is stored as it comes, without being scaled to unit length, and GetConeOrientation
// gives back the same numbers.
HRESULT Buffer::SetConeOrientation(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD dwApply) {
    const LogEntry call(name_, "SetConeOrientation",
                        vector_text(x, y, z) + ", " + arguments(dwApply));
    if (!apply_known(dwApply)) return call.returns(DSERR_INVALIDPARAM);
    parameters_3d_.vConeOrientation = D3DVECTOR{x, y, z};
    return call.returns(DS_OK);
}

// Uses the same limits as SetVolume, in hundredths of a decibel: -600 is accepted, and anything
// above 0 is refused, as a cone can only make the sound quieter.
HRESULT Buffer::SetConeOutsideVolume(LONG lConeOutsideVolume, DWORD dwApply) {
    const LogEntry call(name_, "SetConeOutsideVolume", arguments(lConeOutsideVolume, dwApply));
    if (!apply_known(dwApply) || lConeOutsideVolume < DSBVOLUME_MIN ||
        lConeOutsideVolume > DSBVOLUME_MAX) {
        return call.returns(DSERR_INVALIDPARAM);
    }
    parameters_3d_.lConeOutsideVolume = lConeOutsideVolume;
    return call.returns(DS_OK);
}

// Checked on its own, not against the minimum distance, so the two can be set in either order. NaN
// is refused as in SetAllParameters.
HRESULT Buffer::SetMaxDistance(D3DVALUE flMaxDistance, DWORD dwApply) {
    const LogEntry call(name_, "SetMaxDistance", arguments(flMaxDistance, dwApply));
    if (!apply_known(dwApply) || !(flMaxDistance > 0)) return call.returns(DSERR_INVALIDPARAM);
    parameters_3d_.flMaxDistance = flMaxDistance;
    return call.returns(DS_OK);
}

HRESULT Buffer::SetMinDistance(D3DVALUE flMinDistance, DWORD dwApply) {
    const LogEntry call(name_, "SetMinDistance", arguments(flMinDistance, dwApply));
    if (!apply_known(dwApply) || !(flMinDistance > 0)) return call.returns(DSERR_INVALIDPARAM);
    parameters_3d_.flMinDistance = flMinDistance;
    return call.returns(DS_OK);
}

// Only the mode changes; the stored position, velocity and orientation keep their numbers and are
// not converted.
HRESULT Buffer::SetMode(DWORD dwMode, DWORD dwApply) {
    const LogEntry call(name_, "SetMode", arguments(dwMode, dwApply));
    if (!apply_known(dwApply) || !mode_known(dwMode)) return call.returns(DSERR_INVALIDPARAM);
    parameters_3d_.dwMode = dwMode;
    return call.returns(DS_OK);
}

// Replaces the three coordinates together. The velocity is a separate value: it is neither derived
// from the change of position nor used to move the buffer here.
HRESULT Buffer::SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD dwApply) {
    const LogEntry call(name_, "SetPosition", vector_text(x, y, z) + ", " + arguments(dwApply));
    if (!apply_known(dwApply)) return call.returns(DSERR_INVALIDPARAM);
    parameters_3d_.vPosition = D3DVECTOR{x, y, z};
    return call.returns(DS_OK);
}

// Any vector is accepted and kept for GetVelocity and GetAllParameters; only the apply value can
// cause a refusal.
HRESULT Buffer::SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD dwApply) {
    const LogEntry call(name_, "SetVelocity", vector_text(x, y, z) + ", " + arguments(dwApply));
    if (!apply_known(dwApply)) return call.returns(DSERR_INVALIDPARAM);
    parameters_3d_.vVelocity = D3DVECTOR{x, y, z};
    return call.returns(DS_OK);
}

}  // namespace platform::dsound
