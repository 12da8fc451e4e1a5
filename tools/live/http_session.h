// One HTTP connection of the live panel: the page, its data and a snapshot,
// or the upgrade to one of the sockets (socket_session.h). Only requests
// that name the server and, where it wants one, bring its key are served,
// and upgrades only from its own page; a request must arrive within the
// server's deadline, and one framed wrongly is answered with its status and
// the connection closed (request_framing.h).
#pragma once

#include "tools/live/server_state.h"

namespace live {

// Reads and answers the connection's requests until it closes or upgrades.
// `unfinished` is the connection's place among its address's unfinished
// ones, taken as it was accepted.
void serve_http(tcp::socket&& socket, ServerState* server, UnfinishedSlot unfinished);

}  // namespace live
