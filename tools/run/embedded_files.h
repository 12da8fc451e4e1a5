// Files built into the program. The build writes their bytes into a source
// of its own (cmake/embed_files.cmake) from the folders it is given: the
// example scenarios here, the live panel's page in tools/live/.
#pragma once

#include <span>
#include <string_view>

namespace run {

struct EmbeddedFile {
    std::string_view name;  // "cruise.txt", "index.html"
    std::string_view bytes;
};

// The example scenarios, examples/scenarios/*.txt.
std::span<const EmbeddedFile> scenario_files();

}  // namespace run
