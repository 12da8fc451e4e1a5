// Files built into the program: the page (HTML, script, style, the audio
// worklet) and the example scenarios. The build writes their bytes into
// embedded_files.cpp from page/ and examples/scenarios/, so the server reads
// nothing from disk and fetches nothing from elsewhere.
#pragma once

#include <span>
#include <string_view>

namespace live {

struct EmbeddedFile {
    std::string_view name;  // "index.html", "cruise.txt"
    std::string_view bytes;
};

std::span<const EmbeddedFile> page_files();
std::span<const EmbeddedFile> scenario_files();

}  // namespace live
