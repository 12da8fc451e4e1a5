// `gaugeview serve`: a panel (a configuration's window, or bare modules side
// by side) run live and served to browser pages until stopped. On an
// address other than 127.0.0.1 or ::1 it wants a key (key_file.h), and the
// addresses it announces carry it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/run/panel_opening.h"

namespace live {

struct ServeOptions {
    run::PanelChoice panel;
    std::string scenario;  // a scenario file, or an example's name, played at once
    bool loop = false;
    bool night = false;
    std::string bind;
    unsigned short port = 0;
    std::filesystem::path key_file;  // empty: key_file.h's default
    bool new_key = false;            // replace the key kept there
};

// Where the pages are, once the server listens.
struct Announcement {
    std::vector<std::string> addresses;  // each with ?key= when a key is wanted
    bool keyed = false;
    std::filesystem::path key_file;  // where the key is kept, when keyed
};

// Runs until SIGINT or SIGTERM. `announce` is told where the pages are once
// the server listens, `warn` each warning. Throws host::Error for what
// cannot be served.
void serve_panel(const ServeOptions& options,
                 const std::function<void(const Announcement&)>& announce,
                 const std::function<void(const std::string&)>& warn);

}  // namespace live
