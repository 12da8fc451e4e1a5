/*
 * Gives the fuzz targets two parsed protocols by const reference, one read from a file under
 * FLIGHTGEAR_DIR and one parsed from the text below, each held in a function-local static that
 * later inputs share.
 */
#include "fuzz/targets/feed_protocols.h"

namespace fuzz_feed {
namespace {

// In a raw string the separators keep their backslashes: the parser receives a backslash and a t,
// not a tab.
constexpr const char* kWordedProtocol = R"(<?xml version="1.0"?>
<PropertyList><generic><output>
  <binary_mode>false</binary_mode>
  <line_separator>\r\n</line_separator>
  <var_separator>\t|</var_separator>
  <chunk><name>eng1_rpm</name><type>int</type><format>V=%d</format></chunk>
  <chunk><name>airspeed</name><type>float</type><format>%.2f kt</format></chunk>
  <chunk><name>heading_mag_deg</name><type>float</type><format>(%.1f)</format></chunk>
  <chunk><name>panel_lights</name><type>float</type><format>%.3f</format></chunk>
</output></generic></PropertyList>
)";

}  // namespace

const feed::GenericProtocol& shipped_protocol() {
    // If reading throws, the static stays uninitialised and the next call tries again.
    static const feed::GenericProtocol protocol =
        feed::read_generic_protocol(FLIGHTGEAR_DIR "/Protocol/twin_panel.xml");
    return protocol;
}

const feed::GenericProtocol& worded_protocol() {
    static const feed::GenericProtocol protocol =
        feed::parse_generic_protocol(kWordedProtocol, "worded.xml");
    return protocol;
}

}  // namespace fuzz_feed
