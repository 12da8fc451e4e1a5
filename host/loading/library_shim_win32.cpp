// Module loading through the Windows loader.
#include <windows.h>

#include <string>

#include "host/loading/library_shim.h"

namespace host {

LibraryHandle open_library(const std::string& path) {
    // The loader wants backslashes between the parts of a path.
    std::string windows_path = path;
    for (char& c : windows_path) {
        if (c == '/') c = '\\';
    }
    // LoadLibraryA sets the code only on failure; clearing it first keeps an earlier error from
    // being taken for this one.
    SetLastError(0);
    return reinterpret_cast<LibraryHandle>(LoadLibraryA(windows_path.c_str()));
}

void* library_symbol(LibraryHandle library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void close_library(LibraryHandle library) {
    FreeLibrary(static_cast<HMODULE>(library));
}

std::string library_error() {
    // Read before any other system call, which could replace the code.
    const DWORD code = GetLastError();
    char text[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, text, sizeof(text), nullptr);
    std::string message(text, length);
    // System messages usually end in a full stop and a line break; without them the text fits
    // inside a one-line error.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    // Also reached when FormatMessageA has no text for the code: it returns 0, so the message
    // starts out empty.
    if (message.empty()) message = "Windows error " + std::to_string(code);
    return message;
}

}  // namespace host
