// A loaded gauge module. Module::load opens the library, resolves and checks
// its exports (Linkage, ImportTable and, natively, the resource directory
// GaugeResources), stores the panel services table it is given in
// ImportTable's services entry before anything of the module runs, then calls the module
// init routine. Destroying the Module calls the module deinit routine and
// unloads the library. Every refusal is a host::Error whose message names
// the file and what is wrong with it.
#pragma once

#include <memory>
#include <string>

#include "frame/abi.h"
#include "host/loading/library_shim.h"

namespace host {

class Module {
  public:
    static std::unique_ptr<Module> load(const std::string& path, PANEL_SERVICES& services);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    const std::string& path() const { return path_; }
    LINKAGE& linkage() const { return *linkage_; }
    GAUGEHDR& gauge_header() const { return *linkage_->gauge_headers[0]; }
    // The handle under which the module's resources are found: the module's
    // HMODULE on Windows, the address of its resource directory natively.
    ModuleHandle resources() const { return resources_; }
    // Any other export of the module, or null.
    void* symbol(const char* name) const { return library_symbol(library_, name); }

  private:
    Module(std::string path, LibraryHandle library, LINKAGE* linkage, ModuleHandle resources)
        : path_(std::move(path)), library_(library), linkage_(linkage), resources_(resources) {}

    std::string path_;
    LibraryHandle library_;
    LINKAGE* linkage_;
    ModuleHandle resources_;
};

}  // namespace host
