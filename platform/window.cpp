// The active window of the calling thread. A native host has no windows;
// the panel host may name one for the modules to hand to their sound device.
#include "platform/win32.h"

namespace platform {
namespace {
HWND active_window = nullptr;
}
extern "C" __attribute__((visibility("default"))) void platform_set_active_window(HWND window) {
    active_window = window;
}
}  // namespace platform

HWND GetActiveWindow() { return platform::active_window; }
