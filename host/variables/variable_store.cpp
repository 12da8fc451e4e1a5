/*
 * Turns text settings into numbers kept in a map by token. A setting is split at its first '=' and
 * both sides are trimmed; a key of digits alone is the token itself, and any other key is looked
 * up in the catalogue. The key and the number are both resolved before the store is written, so a
 * setting that throws leaves the store as it was.
 */
#include "host/variables/variable_store.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "host/host_error.h"
#include "host/variables/variable_catalogue.h"

namespace host {
namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::uint32_t token_of(std::string_view key) {
    if (all_digits(key)) {
        std::uint32_t token = 0;
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), token);
        // from_chars reports overflow instead of wrapping, so 4294967296, one past the largest
        // 32-bit token, is refused here.
        if (error != std::errc() || end != key.data() + key.size()) {
            throw Error("token " + std::string(key) + " is out of range");
        }
        return token;
    }
    if (const VariableInfo* info = find_variable(key)) return info->token;
    throw Error("unknown token name '" + std::string(key) + "'" + did_you_mean(key));
}

double number_of(std::string_view text, std::string_view key) {
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // strtod stops at the first character it can't use: "12abc" ends after 12 and is refused.
    // Empty text needs its own test, since its start is also its end.
    if (copy.empty() || end != copy.c_str() + copy.size()) {
        throw Error("bad number '" + copy + "' for " + std::string(key));
    }
    return value;
}

}  // namespace

double VariableStore::value(std::uint32_t token) const {
    // find, unlike operator[], adds no entry for an unset token.
    const auto found = values_.find(token);
    return found != values_.end() ? found->second : 0.0;
}

void VariableStore::reset() {
    values_.clear();
    for (const VariableInfo& info : variable_catalogue()) values_[info.token] = info.cruise_value;
}

VariableStore& variables() {
    static VariableStore store;
    return store;
}

std::uint32_t setting_token(std::string_view setting) {
    const auto equals = setting.find('=');
    if (equals == std::string_view::npos) {
        throw Error("'" + std::string(setting) + "' is not TOKEN=VALUE or NAME=VALUE");
    }
    return token_of(trimmed(setting.substr(0, equals)));
}

void apply_setting(VariableStore& store, std::string_view setting) {
    // This throws when '=' is missing, so both searches below find one.
    const std::uint32_t token = setting_token(setting);
    const std::string_view key = trimmed(setting.substr(0, setting.find('=')));
    const std::string_view text = trimmed(setting.substr(setting.find('=') + 1));
    store.set(token, number_of(text, key));
}

}  // namespace host
