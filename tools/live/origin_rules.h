// Which requests come from the server's own page. A Host header must name
// the server as a page reaches it, by an address or as localhost, with the
// server's port: a name that only resolves to this machine (as a page on
// another site can arrange) is refused. A WebSocket upgrade must carry the
// Origin of the page served at that same host.
#pragma once

#include <string_view>

namespace live {

bool host_allowed(std::string_view host, unsigned short port);
bool origin_allowed(std::string_view origin, std::string_view host);

}  // namespace live
