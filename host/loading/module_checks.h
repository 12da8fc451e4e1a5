// The checks a library passes before the host runs anything of it, each with
// the sentence that names its failure. The exports are checked in this order;
// the first failure is the one reported.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "frame/abi.h"

namespace host {

// What the loader resolved from the library; null for a missing export.
struct ModuleExports {
    LINKAGE* linkage;
    IMPORT_TABLE* import_table;
    const void* resources;  // the resource directory (native builds only)
};

struct ModuleCheck {
    const char* name;
    // What is wrong, or nothing when the module passes.
    std::optional<std::string> (*run)(const ModuleExports& exports);
};

std::span<const ModuleCheck> module_checks();

// The first failing check's sentence, or nothing when every check passes.
std::optional<std::string> first_module_problem(const ModuleExports& exports);

}  // namespace host
