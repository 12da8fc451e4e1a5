// Naming the active window: a native host has no windows of its own, so the
// panel host (or a test) says which one GetActiveWindow reports.
#pragma once

#include "platform/win32.h"

extern "C" __attribute__((visibility("default"))) void platform_set_active_window(HWND window);
