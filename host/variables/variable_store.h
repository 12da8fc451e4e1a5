// The values behind the tokens. The store starts at the catalogue's cruise
// values; any token may be set, and a token nobody set reads 0.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>

namespace host {

class VariableStore {
  public:
    VariableStore() { reset(); }

    double value(std::uint32_t token) const;
    void set(std::uint32_t token, double value) { values_[token] = value; }
    // Back to the catalogue's values, forgetting every other token.
    void reset();

  private:
    std::map<std::uint32_t, double> values_;
};

// The process's variables: what every gauge's variables are refreshed from.
VariableStore& variables();

// Applies "TOKEN=VALUE" or "NAME=VALUE" (a catalogue name). Throws host::Error
// naming the problem: a missing '=', an unknown token name, a bad number.
void apply_setting(VariableStore& store, std::string_view setting);

// The token a setting sets, by number or by catalogue name; throws as
// apply_setting does.
std::uint32_t setting_token(std::string_view setting);

}  // namespace host
