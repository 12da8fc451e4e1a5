// Which requests come from the server's own page. A Host header must name
// the server as a page reaches it, with the server's port: by an address or
// as localhost, or, on a server that wants a key, by any valid host name
// (cockpit.local). Without a key a name that only resolves to this machine
// (as a page on another site can arrange, DNS rebinding) is refused; with
// one, such a page has no key to bring. A WebSocket upgrade must carry the
// Origin of the page served at that same host.
#pragma once

#include <string_view>

namespace live {

enum class HostNames { refused, allowed };

bool host_allowed(std::string_view host, unsigned short port, HostNames names = HostNames::refused);
bool origin_allowed(std::string_view origin, std::string_view host);

// A name of letters, digits and hyphens in dot-separated labels (RFC 1123).
bool valid_host_name(std::string_view name);

}  // namespace live
