/*
 * Takes a module from a path to running, and back. The file is examined on disk, then opened, then
 * its exports are checked; only after that does the host write into the module or call it.
 * LibraryOwner holds the handle until a Module takes it over, so a refusal by the export checks
 * also unloads the library.
 */
#include "host/loading/module.h"

#include <filesystem>
#include <utility>

#include "host/host_error.h"
#include "host/loading/module_checks.h"
#include "host/loading/module_file.h"

#if !defined(_WIN32)
#include "platform/native_resources.h"
#endif

namespace host {
namespace {

// Closes the library on every path that does not hand it to a Module.
struct LibraryOwner {
    LibraryHandle library;
    ~LibraryOwner() {
        if (library != nullptr) close_library(library);
    }
    LibraryHandle release() { return std::exchange(library, nullptr); }
};

}  // namespace

std::unique_ptr<Module> Module::load(const std::string& path, PANEL_SERVICES& services) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) throw Error(path + ": file not found");
    if (auto problem = module_file_problem(path)) throw Error(path + ": " + *problem);

    LibraryOwner owner{open_library(path)};
    if (owner.library == nullptr) {
        // The system's reason may name the file again.
        std::string reason = library_error();
        // With path "a.so", the reason "a.so: bad header" loses its first 4 + 2 characters,
        // leaving "bad header", so the message names the file once.
        if (reason.rfind(path + ": ", 0) == 0) reason.erase(0, path.size() + 2);
        throw Error(path + ": not a loadable module: " + reason);
    }

    ModuleExports exports = {
        .linkage = static_cast<LINKAGE*>(library_symbol(owner.library, "Linkage")),
        .import_table = static_cast<IMPORT_TABLE*>(library_symbol(owner.library, "ImportTable")),
#if defined(_WIN32)
        .resources = owner.library,
#else
        .resources = library_symbol(owner.library, kNativeResourceSymbol),
#endif
    };
    if (auto problem = first_module_problem(exports)) throw Error(path + ": " + *problem);

    // The services pointer is in place before anything of the module runs.
    exports.import_table->services.pointer = &services;
    std::unique_ptr<Module> module(
        new Module(path, owner.release(), exports.linkage, const_cast<void*>(exports.resources)));
    if (module->linkage_->module_init != nullptr) module->linkage_->module_init();
    return module;
}

Module::~Module() {
    // The routine and linkage_ itself lie inside the library, so this call has to come before the
    // library is closed.
    if (linkage_->module_deinit != nullptr) linkage_->module_deinit();
    close_library(library_);
}

}  // namespace host
