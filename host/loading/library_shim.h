// The operating system's share of module loading, behind four functions:
// open a library, find an exported symbol, close it, and say why the last
// open failed. dlopen natively, LoadLibraryA on Windows.
#pragma once

#include <string>

namespace host {

using LibraryHandle = void*;

// Null when the library cannot be loaded; library_error() then says why.
LibraryHandle open_library(const std::string& path);
void* library_symbol(LibraryHandle library, const char* name);
void close_library(LibraryHandle library);
std::string library_error();

}  // namespace host
