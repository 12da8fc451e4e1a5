// Finding a gauge module: a path as given, or a deliverable's name as a
// short form for the module of that name in the folder of built modules
// ("deicer_pressure" is <folder>/deicer_pressure.so natively).
#pragma once

#include <optional>
#include <string>

namespace host {

// The file name ending of a module on this system.
const char* module_suffix();

// Why a deliverable name leads to no module, for an error, naming up to
// three of the folder's modules within two edits of it:
//     no module named 'fuel_gage' in FOLDER (did you mean fuel_gauge?)
// Nothing when `name_or_path` is a path, or its module is there.
std::optional<std::string> missing_module(const std::string& name_or_path,
                                          const std::string& folder);

// A name with no folder part and no suffix is looked up in `folder`;
// anything else is taken as the path.
std::string module_path(const std::string& name_or_path, const std::string& folder);

// As module_path, with a relative path taken from `base_folder` (a panel
// file's folder) rather than from the working folder.
std::string module_path(const std::string& name_or_path, const std::string& folder,
                        const std::string& base_folder);

}  // namespace host
