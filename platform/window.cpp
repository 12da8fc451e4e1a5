// The active window of the calling thread. A native host has no windows;
// the panel host may name one for the modules to hand to their sound device.
#include "platform/call_log.h"
#include "platform/win32.h"

namespace platform {
namespace {
HWND active_window = nullptr;
}
extern "C" __attribute__((visibility("default"))) void platform_set_active_window(HWND window) {
    active_window = window;
}
}  // namespace platform

HWND GetActiveWindow() {
    const platform::LogEntry call("", "GetActiveWindow", "");
    return static_cast<HWND>(call.returns_pointer(platform::active_window));
}
