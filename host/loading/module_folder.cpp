#include "host/loading/module_folder.h"

#include <filesystem>

namespace host {

const char* module_suffix() {
#if defined(_WIN32)
    return ".gau";
#else
    return ".so";
#endif
}

namespace {

bool is_bare_name(const std::string& name_or_path) {
    const bool has_folder = name_or_path.find_first_of("/\\") != std::string::npos;
    const bool has_suffix = name_or_path.find('.') != std::string::npos;
    return !has_folder && !has_suffix && !name_or_path.empty();
}

}  // namespace

std::string module_path(const std::string& name_or_path, const std::string& folder) {
    if (!is_bare_name(name_or_path)) return name_or_path;
    return folder + "/" + name_or_path + module_suffix();
}

std::string module_path(const std::string& name_or_path, const std::string& folder,
                        const std::string& base_folder) {
    if (is_bare_name(name_or_path)) return module_path(name_or_path, folder);
    const std::filesystem::path path(name_or_path);
    if (path.is_absolute() || base_folder.empty()) return name_or_path;
    return (std::filesystem::path(base_folder) / path).string();
}

}  // namespace host
