// Module loading through the dynamic linker.
#include <dlfcn.h>

#include "host/loading/library_shim.h"

namespace host {

// A module is always a file: a name without a folder is one in the working
// folder, never a library the dynamic linker would look for on its own paths.
LibraryHandle open_library(const std::string& path) {
    dlerror();  // forget any earlier failure
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* library_symbol(LibraryHandle library, const char* name) {
    return dlsym(library, name);
}

void close_library(LibraryHandle library) {
    dlclose(library);
}

std::string library_error() {
    const char* message = dlerror();
    return message != nullptr ? message : "unknown error";
}

}  // namespace host
