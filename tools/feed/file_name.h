// A file as a feed names it on the page and in its protocol's name: the
// last part of its path, after the last '/'.
#pragma once

#include <string>

namespace feed {

inline std::string file_name(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace feed
