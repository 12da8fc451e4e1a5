#include "host/loading/module_folder.h"

namespace host {

const char* module_suffix() {
#if defined(_WIN32)
    return ".gau";
#else
    return ".so";
#endif
}

std::string module_path(const std::string& name_or_path, const std::string& folder) {
    const bool has_folder = name_or_path.find_first_of("/\\") != std::string::npos;
    const bool has_suffix = name_or_path.find('.') != std::string::npos;
    if (has_folder || has_suffix || name_or_path.empty()) return name_or_path;
    return folder + "/" + name_or_path + module_suffix();
}

}  // namespace host
