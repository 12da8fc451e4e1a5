// `gaugeview serve`: a panel (a configuration's window, or bare modules side
// by side) run live and served to browser pages until stopped, driven by
// its page, a scenario, and a flight feed: FlightGear's packets as they
// arrive, or a recording of them replayed.
#pragma once

#include <functional>
#include <string>

#include "tools/live/feed_listener.h"
#include "tools/run/panel_opening.h"

namespace live {

struct ServeFeedOptions {
    bool listen = false;      // FlightGear's packets, live
    FeedListenOptions where;  // on this socket
    std::string replay;       // or a recording, replayed at its own pace
    std::string protocol;     // the generic protocol file
    std::string mapping;      // the mapping from its fields to variables
    std::string record;       // a recording of the live feed, kept as it comes
};

struct ServeOptions {
    run::PanelChoice panel;
    std::string scenario;  // a scenario file, or an example's name, played at once
    bool loop = false;     // the scenario, and a recording replayed, over and over
    bool night = false;
    std::string bind;
    unsigned short port = 0;
    ServeFeedOptions feed;
};

// Runs until SIGINT or SIGTERM. `announce` is given a line to tell the user
// once the server listens ("serving the panel at http://127.0.0.1:8080/
// (Ctrl-C stops)", and where the feed listens), `warn` each warning.
// Throws host::Error for what cannot be served. A feed recording is closed
// as it stops, keeping what arrived.
void serve_panel(const ServeOptions& options,
                 const std::function<void(const std::string&)>& announce,
                 const std::function<void(const std::string&)>& warn);

}  // namespace live
