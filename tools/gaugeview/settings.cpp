/*
 * Turns --set texts into variable values and reports those that no gauge uses. Each text is parsed
 * by the shared rules of tools/run, and the first bad one ends the command. Applying and warning
 * both start from that parse, so they take the raw texts and refuse the same ones. The values go
 * into the one variable store of the process.
 */
#include "tools/gaugeview/settings.h"

#include <string_view>

#include "host/host_error.h"
#include "host/variables/variable_catalogue.h"
#include "host/variables/variable_store.h"
#include "tools/gaugeview/commands.h"
#include "tools/run/variable_rules.h"

namespace gaugeview {
namespace {

// "engine1_rpm (token 136)", or "token 400" for one the catalogue does not name.
std::string token_name(std::uint32_t token) {
    const host::VariableInfo* info = host::find_variable(token);
    if (info == nullptr) return "token " + std::to_string(token);
    return std::string(info->name) + " (token " + std::to_string(token) + ")";
}

}  // namespace

std::vector<run::Setting> parse_settings(const std::vector<std::string>& given,
                                         const std::string& module) {
    std::vector<run::Setting> settings;
    for (const std::string& text : given) {
        std::string problem;
        const std::optional<run::Setting> setting = run::setting_from_text(text, problem);
        if (!setting) {
            const std::size_t equals = text.find('=');
            // Only a text with an equals sign whose left side is not in the catalogue gets the
            // hint: "enginx=5" does, while "ticks=5" is known and gets the problem alone.
            const bool unknown =
                equals != std::string::npos &&
                run::catalogue_variable(std::string_view(text).substr(0, equals)) == nullptr;
            throw host::Error(
                "--set " + text + ": " + problem +
                (unknown ? "; gaugeview info " + module + " names the variables a gauge reads"
                         : ""));
        }
        settings.push_back(*setting);
    }
    return settings;
}

void apply_settings(const std::vector<std::string>& given, const std::string& module) {
    // Parsing everything before the reset is what leaves the store untouched when a setting is
    // refused.
    const std::vector<run::Setting> settings = parse_settings(given, module);
    host::variables().reset();
    for (const run::Setting& setting : settings)
        host::variables().set(setting.token, setting.value);
}

void warn_of_unread_settings(const std::vector<std::string>& given,
                             const std::set<std::uint32_t>& read, const Readers& readers) {
    const std::vector<run::Setting> settings = parse_settings(given);
    // One setting comes back per text, in the same order, so given[i] is the text that made
    // settings[i].
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const std::uint32_t token = settings[i].token;
        if (read.contains(token)) continue;
        std::string names;
        for (const std::uint32_t each : read) {
            names += (names.empty() ? "" : ", ") + token_name(each);
        }
        warn("--set " + given[i] + ": " + readers.not_reading + " " + token_name(token) + "; " +
             readers.reading + (names.empty() ? " no variable" : " " + names));
    }
}

}  // namespace gaugeview
