// A feed's mapping: which catalogue variable each field of the protocol
// feeds, in which unit the field is, as a user reads and changes it.
//
//     # engine 1 of the aircraft
//     engine1_rpm               = eng1_rpm            rpm
//     engine1_oil_temperature   = eng1_oil_temp_degf  degF
//     left_main_tank_level      = tank0_gal           gal
//     bearing2                  = vor1_bearing_deg - heading_true_deg  deg
//     night                     = panel_lights
//
// A line is `VARIABLE = FIELD UNIT`: a writable catalogue variable (names
// compared without case), a field of the protocol by its chunk name, and a
// unit of the variable's quantity that the catalogue's display units know
// (rpm, inHg, psi, degC, degF, deg, rad, percent, gal, ...), so that every
// conversion is the catalogue's. `FIELD - FIELD` feeds the difference of
// two fields (a bearing from the nose made of a bearing and a heading).
// `night = FIELD` has the panel follow the simulator's panel lights: night
// while the field is above one half. `#` starts a comment.
//
// A field the protocol does not have, a variable the catalogue does not
// know or a panel may not set, a unit of another quantity, or a variable
// named twice is an error naming its line.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/variables/unit_conversion.h"
#include "host/variables/variable_store.h"
#include "tools/feed/generic_protocol.h"
#include "tools/run/tick_input.h"

namespace feed {

struct MappedVariable {
    host::UnitConversion conversion;  // its variable and unit
    int field = 0;                    // the protocol's field
    int minus_field = -1;             // a field subtracted from it, or -1
    bool wraps = false;               // an angle: wrapped into the variable's range
    int line = 0;
};

struct FeedMapping {
    // In the order they are converted: a tank's capacity before its level.
    std::vector<MappedVariable> variables;
    int night_field = -1;  // the panel lights' field, or -1

    // The tokens the mapping feeds: the variables the feed holds.
    std::set<std::uint32_t> tokens() const;
};

// Throws host::Error naming the mapping and the line:
// "twin_panel.map: line 9: the protocol twin_panel has no field 'eng3_rpm'".
FeedMapping parse_feed_mapping(std::string_view text, const std::string& name,
                               const GenericProtocol& protocol);
// Reads the file through the bounded reader first.
FeedMapping read_feed_mapping(const std::string& path, const GenericProtocol& protocol);

// What a packet's values make through the mapping.
struct FeedReading {
    std::vector<run::Setting> settings;  // in catalogue units, within range
    std::size_t held_to_range = 0;       // values beyond a variable's range, held to it
    std::size_t unconverted = 0;         // tank levels in gallons of a tank of no capacity
    std::optional<bool> night;           // when the mapping follows the panel lights
};

// Converts the values of one packet (the protocol's fields in order) with
// the capacities the store holds, or those the same packet feeds.
FeedReading read_values(const FeedMapping& mapping, std::span<const double> values,
                        const host::VariableStore& store);

}  // namespace feed
