// The protocols the feed's fuzz targets read against: the shipped protocol
// file, which FlightGear sends by, and one that writes text around its
// numbers and separates with more than one character, so that a packet's
// prefixes, suffixes and separators are taken apart too. Each is read
// once, on first use.
#pragma once

#include "tools/feed/generic_protocol.h"

namespace fuzz_feed {

// examples/flightgear/Protocol/twin_panel.xml.
const feed::GenericProtocol& shipped_protocol();
// Fields "V=%d", "%.2f kt", "(%.1f)", "%.3f", separated by "\t|", ended by "\r\n".
const feed::GenericProtocol& worded_protocol();

}  // namespace fuzz_feed
