// What a running panel may set: a catalogue variable, by name or token, that
// the catalogue calls writable, to a finite value within its range. Every
// source of settings goes through these checks: the page's commands and the
// scenarios as they are read, and every setting again as a tick applies it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/variables/variable_catalogue.h"
#include "tools/run/tick_input.h"

namespace run {

// The catalogue's variable a key names, by token ("136") or by name in any
// case; null for none.
const host::VariableInfo* catalogue_variable(std::string_view key);

// Null, with the reason in `error`, when the key names no variable a panel
// may set. A name compares without regard to case; an unknown one is told
// the names nearest it ("unknown variable 'engine1_rmp' (did you mean
// engine1_rpm or engine2_rpm?)").
const host::VariableInfo* writable_variable(std::string_view key, std::string& error);

// False, with the reason in `error`, for a value that is not finite or lies
// outside the variable's range.
bool value_allowed(const host::VariableInfo& variable, double value, std::string& error);

// A setting as a scenario's line and gaugeview's --set write it,
// "NAME=VALUE" (or TOKEN=VALUE), through both checks above: nothing, with
// the reason in `error` ("bad number '2,300' for engine1_rpm"), unless the
// name is a writable variable and the value a number it may take.
std::optional<Setting> setting_from_text(std::string_view text, std::string& error);

// Both checks for a setting by token: false, with the reason in `error`,
// unless the token names a writable variable and the value is allowed.
bool setting_allowed(std::uint32_t token, double value, std::string& error);

// A number as the protocol writes it: the shortest text that reads back to
// the same double ("6133.333333333333", "28000").
std::string number_text(double value);

}  // namespace run
