// One HTTP connection of the live panel: the page, its data and a snapshot,
// or the upgrade to one of the sockets (socket_session.h). Only requests
// that name the server, and upgrades from its own page, are taken.
#pragma once

#include "tools/live/server_state.h"

namespace live {

// Reads and answers the connection's requests until it closes or upgrades.
void serve_http(tcp::socket&& socket, ServerState* server);

}  // namespace live
