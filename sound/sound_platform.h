// What the sound library needs of the system: resource lookup, the local
// heap and the active window (platform/win32.h), and DirectSound. The
// Windows build takes them from the system, the native build from the
// platform library, under the same names.
#pragma once

#include "platform/dsound.h"
#include "platform/win32.h"
