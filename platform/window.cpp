// The active window of the calling thread. A native host has no windows;
// the panel host may name one for the modules to hand to their sound device.
#include "platform/window.h"

#include "platform/call_log.h"

namespace {
HWND active_window = nullptr;
}

void platform_set_active_window(HWND window) {
    active_window = window;
}

HWND GetActiveWindow() {
    const platform::LogEntry call("", "GetActiveWindow", "");
    return static_cast<HWND>(call.returns_pointer(active_window));
}
