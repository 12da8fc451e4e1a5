/*
 * Turns what a user typed into a module's file path. is_bare_name decides between the two
 * readings, a short name looked up in the modules folder or a path, and every public lookup here
 * goes through it, so they agree on which is which. missing_module reads the folder only after the
 * expected file is not found, to suggest similar names.
 */
#include "host/loading/module_folder.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "host/variables/name_matching.h"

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
    // "fuel_gauge" is bare; "fuel_gauge.so", "./fuel_gauge" and the empty string are not. Both
    // slashes count on every system.
    const bool has_folder = name_or_path.find_first_of("/\\") != std::string::npos;
    const bool has_suffix = name_or_path.find('.') != std::string::npos;
    return !has_folder && !has_suffix && !name_or_path.empty();
}

// The module names `folder` holds: its files ending in module_suffix(),
// without it, sorted; none when it cannot be read.
std::vector<std::string> module_names(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    // The error_code forms keep an unreadable folder from throwing; the loop just ends.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().extension() == module_suffix()) {
            names.push_back(entry->path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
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
    // With base folder "panels", "gauges/a.so" becomes "panels/gauges/a.so".
    if (path.is_absolute() || base_folder.empty()) return name_or_path;
    return (std::filesystem::path(base_folder) / path).string();
}

std::optional<std::string> missing_module(const std::string& name_or_path,
                                          const std::string& folder) {
    if (!is_bare_name(name_or_path)) return std::nullopt;
    std::error_code error;
    if (std::filesystem::exists(module_path(name_or_path, folder), error)) return std::nullopt;
    const std::vector<std::string> names = module_names(folder);
    // These views point into names, which must stay unchanged while known and near are in use.
    const std::vector<std::string_view> known(names.begin(), names.end());
    std::vector<std::string_view> near;
    for (const std::size_t at : nearest_names(name_or_path, known)) near.push_back(known[at]);
    return "no module named '" + name_or_path + "' in " + folder + suggestion_ending(near);
}

}  // namespace host
