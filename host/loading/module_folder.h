// Finding a gauge module: a path as given, or a deliverable's name as a
// short form for the module of that name in the folder of built modules
// ("deicer_pressure" is <folder>/deicer_pressure.so natively).
#pragma once

#include <string>

namespace host {

// The file name ending of a module on this system.
const char* module_suffix();

// A name with no folder part and no suffix is looked up in `folder`;
// anything else is taken as the path.
std::string module_path(const std::string& name_or_path, const std::string& folder);

// As module_path, with a relative path taken from `base_folder` (a panel
// file's folder) rather than from the working folder.
std::string module_path(const std::string& name_or_path, const std::string& folder,
                        const std::string& base_folder);

}  // namespace host
