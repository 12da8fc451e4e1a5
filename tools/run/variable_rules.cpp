#include "tools/run/variable_rules.h"

#include <charconv>
#include <cmath>

namespace run {

const host::VariableInfo* writable_variable(std::string_view key, std::string& error) {
    const host::VariableInfo* info = nullptr;
    std::uint32_t token = 0;
    const auto [end, problem] = std::from_chars(key.data(), key.data() + key.size(), token);
    if (!key.empty() && problem == std::errc() && end == key.data() + key.size()) {
        info = host::find_variable(token);
    } else {
        info = host::find_variable(key);
    }
    if (info == nullptr) {
        error = "unknown variable '" + std::string(key) + "'" + host::did_you_mean(key);
        return nullptr;
    }
    if (!info->writable) {
        error = std::string(info->name) + " is kept by the host and cannot be set";
        return nullptr;
    }
    return info;
}

bool value_allowed(const host::VariableInfo& variable, double value, std::string& error) {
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

bool setting_allowed(std::uint32_t token, double value, std::string& error) {
    const host::VariableInfo* info = writable_variable(std::to_string(token), error);
    return info != nullptr && value_allowed(*info, value, error);
}

std::string number_text(double value) {
    char text[32];
    const auto [end, problem] = std::to_chars(text, text + sizeof(text), value);
    return problem == std::errc() ? std::string(text, end) : std::string("nan");
}

}  // namespace run
