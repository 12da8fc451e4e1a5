// Text cut at each separator into the parts between: "a,,b" is "a", "",
// "b"; text without one is a single part (empty text, one empty part). The
// parts view the text, which must outlive them.
#pragma once

#include <string_view>
#include <vector>

namespace live {

inline std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

}  // namespace live
