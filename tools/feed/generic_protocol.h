// A FlightGear generic protocol file, as far as a feed reads it: the
// output block's fields in order (each chunk's <name>) and how a line is
// written (the field and line separators, each chunk's format). The feed
// takes the field order from the protocol file itself, so the mapping
// that names fields and the simulator that sends them cannot disagree.
//
//     <PropertyList><generic><output>
//       <binary_mode>false</binary_mode>
//       <line_separator>newline</line_separator>
//       <var_separator>,</var_separator>
//       <chunk><name>eng1_rpm</name><type>float</type><format>%.1f</format>
//              <node>/engines/engine[0]/rpm</node></chunk>
//       ...
//
// A separator is a keyword (newline, tab, formfeed, carriagereturn,
// verticaltab) or a string with C escapes ("\t", "\r\n"). A chunk's
// format is one printf conversion, with any text before and after it
// ("V=%d"), which a packet's field carries around its number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace feed {

struct ProtocolField {
    std::string name;    // the chunk's <name>
    std::string node;    // the property it sends
    std::string prefix;  // the text its format writes before the number
    std::string suffix;  // and after it
};

struct GenericProtocol {
    std::string name;  // the file's name without .xml: what --generic names
    std::string field_separator;
    std::string line_separator;
    std::vector<ProtocolField> fields;

    // The field's index, or -1; names compared without case.
    int field_index(std::string_view name) const;
};

// Reads the protocol file through the bounded reader; throws host::Error
// naming the file and what is wrong ("twin_panel.xml: line 12: a chunk
// with no <name>", "...: binary mode is not read: set binary_mode false").
GenericProtocol read_generic_protocol(const std::string& path);
// The same from the file's text, `name` naming it in errors.
GenericProtocol parse_generic_protocol(std::string_view text, const std::string& name);

}  // namespace feed
