/*
 * Turns a key into a catalogue entry and passes a setting in two steps: the variable must exist
 * and be writable, then the value must be finite and within that variable's range. Settings
 * written as text and settings by token both end in value_allowed, so a value is judged alike
 * whichever way it comes. A refusal writes its reason to the caller's `error`; success leaves that
 * string as it was, so callers go by the returned result.
 */
#include "tools/run/variable_rules.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace run {

namespace {

bool may_be_set(const host::VariableInfo* info) {
    return info != nullptr && info->writable;
}

// Why the variable `key` names (null for none) may not be set.
std::string refusal(const host::VariableInfo* info, std::string_view key) {
    if (info == nullptr) {
        return "unknown variable '" + std::string(key) + "'" + host::did_you_mean(key);
    }
    return std::string(info->name) + " is kept by the host and cannot be set";
}

}  // namespace

const host::VariableInfo* catalogue_variable(std::string_view key) {
    std::uint32_t token = 0;
    const auto [end, problem] = std::from_chars(key.data(), key.data() + key.size(), token);
    // Digits must fill the whole key for it to count as a token: "136" is looked up by number,
    // while "136x", "+136" and a number too big for 32 bits go on to the lookup by name.
    if (!key.empty() && problem == std::errc() && end == key.data() + key.size()) {
        return host::find_variable(token);
    }
    return host::find_variable(key);
}

const host::VariableInfo* writable_variable(std::string_view key, std::string& error) {
    const host::VariableInfo* info = catalogue_variable(key);
    if (may_be_set(info)) return info;
    error = refusal(info, key);
    return nullptr;
}

bool value_allowed(const host::VariableInfo& variable, double value, std::string& error) {
    // This has to come before the range test: NaN compares false with both bounds and would pass
    // it.
    if (!std::isfinite(value)) {
        error = "the value for " + std::string(variable.name) + " is not a finite number";
        return false;
    }
    if (value < variable.minimum || value > variable.maximum) {
        error = number_text(value) + " is outside the range of " + variable.name + " (" +
                number_text(variable.minimum) + " to " + number_text(variable.maximum) + ")";
        return false;
    }
    return true;
}

std::optional<Setting> setting_from_text(std::string_view text, std::string& error) {
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) {
        error = "expected NAME=VALUE, got '" + std::string(text) + "'";
        return std::nullopt;
    }
    const host::VariableInfo* info = writable_variable(text.substr(0, equals), error);
    if (info == nullptr) return std::nullopt;
    // Copied to a string because strtod below needs a terminating zero, which a view does not
    // promise. A second '=' lands in this part, so "1=2" is turned down as a bad number.
    const std::string number(text.substr(equals + 1));
    double value = 0.0;
    const auto [end, problem] =
        std::from_chars(number.data(), number.data() + number.size(), value);
    // An out-of-range result is let through here because from_chars then leaves `value` at 0.0,
    // and strtod has to supply the number. "1e999" becomes infinity that way, and value_allowed
    // refuses it as not finite.
    if (number.empty() || end != number.data() + number.size() ||
        (problem != std::errc() && problem != std::errc::result_out_of_range)) {
        error = "bad number '" + number + "' for " + info->name;
        return std::nullopt;
    }
    // A number beyond a double's reach is as large (or as small) as one goes.
    if (problem == std::errc::result_out_of_range) value = std::strtod(number.c_str(), nullptr);
    if (!value_allowed(*info, value, error)) return std::nullopt;
    return Setting{.token = info->token, .value = value};
}

bool setting_allowed(std::uint32_t token, double value, std::string& error) {
    const host::VariableInfo* info = host::find_variable(token);
    if (!may_be_set(info)) {
        error = refusal(info, std::to_string(token));
        return false;
    }
    return value_allowed(*info, value, error);
}

std::string number_text(double value) {
    // The shortest form of a double takes at most 24 characters, so 32 are enough.
    char text[32];
    const auto [end, problem] = std::to_chars(text, text + sizeof(text), value);
    return problem == std::errc() ? std::string(text, end) : std::string("nan");
}

}  // namespace run
