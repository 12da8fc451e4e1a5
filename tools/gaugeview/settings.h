// The variables a command sets before its gauges start (--set NAME=VALUE or
// TOKEN=VALUE), held to the rules every source of settings keeps
// (tools/run/variable_rules.h): a catalogue variable a panel may set, its
// name in any case, and a finite value within its range. A setting that
// breaks them is refused before anything runs:
//
//     --set engine1_rpm=nan: the value for engine1_rpm is not a finite number
//     --set ticks=5: ticks is kept by the host and cannot be set
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tools/run/tick_input.h"

namespace gaugeview {

// How a message names a module when the command has more than one.
inline constexpr const char* kAnyModule = "MODULE";

// The settings as given; throws host::Error naming the first one refused,
// and for a name the catalogue does not know, the names near it and how to
// see those the gauges read ("gaugeview info fuel_gauge", with `module` as
// the command names it, or "gaugeview info MODULE").
std::vector<run::Setting> parse_settings(const std::vector<std::string>& given,
                                         const std::string& module = kAnyModule);

// Puts the process's variables back to their cruise values, then makes the
// settings; throws as parse_settings does, with nothing set.
void apply_settings(const std::vector<std::string>& given, const std::string& module = kAnyModule);

// Who reads variables, in a warning: "Tachometer_Gauge does not read"
// and "it reads", or "no gauge of the panel reads" and "they read".
struct Readers {
    std::string not_reading;
    std::string reading;
};

// Warns of every setting for a variable the readers do not read, naming
// the ones they do.
void warn_of_unread_settings(const std::vector<std::string>& given,
                             const std::set<std::uint32_t>& read, const Readers& readers);

}  // namespace gaugeview
