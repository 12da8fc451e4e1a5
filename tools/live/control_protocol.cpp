/*
 * Turns text from the control and view sockets into typed commands or frame numbers, and builds
 * the error answer. Both parsers first pass the text through parsed_object, which checks size and
 * shape, then read fields with the small typed readers. Those readers throw Refusal at the first
 * problem, and the two parsers catch it and turn it into an error string. Nothing here carries a
 * command out; the result is only data for the caller.
 */
#include "control_protocol.h"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "host/host_error.h"
#include "variable_rules.h"

namespace live {
namespace {

using nlohmann::json;

// Ids are whole numbers a page's script can hold exactly.
constexpr std::uint64_t kMaxId = (std::uint64_t{1} << 53);

// Thrown by the readers below and caught in parse_control_message and parse_view_ack. It isn't a
// host::Error, so a host::Error has to be converted before it reaches those handlers.
struct Refusal {
    std::string what;
};

// The reference points into `message`, so it is good only while that object lives. `type` serves
// the wording of the error and nothing else.
const json& field(const json& message, const char* name, const std::string& type) {
    const auto found = message.find(name);
    if (found == message.end()) throw Refusal{"a " + type + " message needs \"" + name + "\""};
    return *found;
}

// Run before the fields are read, so a misspelt name is reported as such: a click with "x" and "z"
// is told of the unexpected "z", not of the missing "y".
void only_fields(const json& message, const std::string& type,
                 std::initializer_list<const char*> allowed) {
    for (const auto& [key, value] : message.items()) {
        bool known = key == "type" || key == "id";
        for (const char* name : allowed) known = known || key == name;
        if (!known) throw Refusal{"unexpected field \"" + key + "\" in a " + type + " message"};
    }
}

int whole_number(const json& message, const char* name, const std::string& type) {
    const json& value = field(message, name, type);
    // Judged by how the number was written: 960 passes, 960.0 is a floating-point value and is
    // refused.
    if (!value.is_number_integer()) throw Refusal{std::string(name) + " must be a whole number"};
    // Read at 64 bits so the range can be tested before narrowing to int; 3000000000 is refused
    // rather than wrapped.
    const std::int64_t number = value.get<std::int64_t>();
    if (number < INT32_MIN || number > INT32_MAX) {
        throw Refusal{std::string(name) + " is out of range"};
    }
    return static_cast<int>(number);
}

bool flag(const json& message, const char* name, const std::string& type) {
    const json& value = field(message, name, type);
    // Nothing is converted: 1 and "true" are both refused.
    if (!value.is_boolean()) throw Refusal{std::string(name) + " must be true or false"};
    return value.get<bool>();
}

std::string text(const json& message, const char* name, const std::string& type) {
    const json& value = field(message, name, type);
    if (!value.is_string()) throw Refusal{std::string(name) + " must be a string"};
    return value.get<std::string>();
}

void inside_panel(int x, int y, const PanelFacts& panel) {
    // Width and height are exclusive bounds: a panel 1920 wide takes x from 0 to 1919.
    if (x < 0 || y < 0 || x >= panel.size.width || y >= panel.size.height) {
        throw Refusal{"the point (" + std::to_string(x) + ", " + std::to_string(y) +
                      ") lies outside the panel (" + std::to_string(panel.size.width) + " x " +
                      std::to_string(panel.size.height) + ")"};
    }
}

// Checks in order the fields, the variable, then the value, since the value's limits come from the
// variable found.
Command set_command(const json& message) {
    only_fields(message, "set", {"variable", "value"});
    const json& variable = field(message, "variable", "set");
    std::string key;
    if (variable.is_string()) {
        key = variable.get<std::string>();
    } else if (variable.is_number_unsigned()) {
        key = std::to_string(variable.get<std::uint64_t>());
    } else {
        throw Refusal{"variable must be a name or a token"};
    }
    std::string problem;
    // On failure the lookup leaves its reason in `problem`, which becomes the answer;
    // value_allowed below reports the same way.
    const host::VariableInfo* info = writable_variable(key, problem);
    if (info == nullptr) throw Refusal{problem};
    const json& value = field(message, "value", "set");
    if (!value.is_number()) throw Refusal{"value must be a number"};
    const double number = value.get<double>();
    if (!value_allowed(*info, number, problem)) throw Refusal{problem};
    // The command carries the token even when the page gave a name, so whoever runs it needs no
    // second lookup.
    return SetCommand{.token = info->token, .value = number};
}

Command scenario_command(const json& message, const PanelFacts& panel,
                         const ExampleScenarios& examples) {
    // The action is read before the field check because it decides which other fields are allowed.
    const std::string action = text(message, "action", "scenario");
    if (action == "load") {
        only_fields(message, "scenario", {"action", "name", "text"});
        const std::string name = text(message, "name", "scenario");
        const std::string body = text(message, "text", "scenario");
        if (name.empty() || name.size() > 64)
            throw Refusal{"a scenario name has 1 to 64 characters"};
        try {
            return LoadScenarioCommand{.scenario = parse_scenario(body, name, panel)};
        } catch (const host::Error& problem) {
            // parse_control_message catches only Refusal, so a scenario that doesn't read must be
            // rethrown as one or the exception would leave the parser.
            throw Refusal{problem.what()};
        }
    }
    if (action == "example") {
        only_fields(message, "scenario", {"action", "name"});
        const std::string name = text(message, "name", "scenario");
        // The name is only a key into the map handed in, and the text found there goes through the
        // same parse_scenario as a loaded one.
        const auto found = examples.find(name);
        if (found == examples.end()) throw Refusal{"no example scenario named '" + name + "'"};
        try {
            return LoadScenarioCommand{.scenario = parse_scenario(found->second, name, panel)};
        } catch (const host::Error& problem) {
            throw Refusal{problem.what()};
        }
    }
    if (action == "loop") {
        only_fields(message, "scenario", {"action", "loop"});
        return LoopCommand{.loop = flag(message, "loop", "scenario")};
    }
    // The remaining actions take no fields of their own. The check comes before the action is
    // recognised, so an unknown action with an extra field is refused for the field.
    only_fields(message, "scenario", {"action"});
    if (action == "play") return ScenarioActionCommand{ScenarioAction::play};
    if (action == "pause") return ScenarioActionCommand{ScenarioAction::pause};
    if (action == "stop") return ScenarioActionCommand{ScenarioAction::stop};
    throw Refusal{"unknown scenario action '" + action + "'"};
}

// Picks the reader by "type". Each branch checks its own fields, and a type that matches none ends
// in a refusal, so a returned command has passed its checks.
Command command_of(const json& message, const PanelFacts& panel, const ExampleScenarios& examples) {
    const std::string type = text(message, "type", "control");
    if (type == "set") return set_command(message);
    if (type == "click" || type == "hover") {
        only_fields(message, type, {"x", "y"});
        const int x = whole_number(message, "x", type);
        const int y = whole_number(message, "y", type);
        inside_panel(x, y, panel);
        if (type == "click") return ClickCommand{.x = x, .y = y};
        return HoverCommand{.x = x, .y = y};
    }
    if (type == "lighting") {
        only_fields(message, type, {"night"});
        return LightingCommand{.night = flag(message, "night", type)};
    }
    if (type == "reset") {
        only_fields(message, type, {});
        return ResetCommand{};
    }
    if (type == "scenario") return scenario_command(message, panel, examples);
    throw Refusal{"unknown message type '" + type + "'"};
}

// Size comes first, so an oversized text is never parsed. The cap itself is allowed: with a cap of
// 256, 256 bytes pass and 257 don't.
std::optional<json> parsed_object(std::string_view text, std::size_t cap, std::string& error) {
    if (text.size() > cap) {
        error = "message larger than " + std::to_string(cap) + " bytes";
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value instead of being
    // thrown.
    json message = json::parse(text, nullptr, false);
    if (message.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    // Valid JSON such as [1] or 7 stops here, because the readers look fields up by name.
    if (!message.is_object()) {
        error = "a message is a JSON object";
        return std::nullopt;
    }
    return message;
}

}  // namespace

ParsedMessage parse_control_message(std::string_view text, const PanelFacts& panel,
                                    const ExampleScenarios& examples) {
    ParsedMessage parsed;
    std::optional<json> message = parsed_object(text, kMaxControlMessageBytes, parsed.error);
    if (!message) return parsed;
    try {
        // The id is read before the command so that a later refusal can still be answered with it:
        // {"type":"jump","id":7} gives id 7 along with the error. A bad id leaves parsed.id empty
        // and the command unread.
        if (const auto id = message->find("id"); id != message->end()) {
            if (!id->is_number_unsigned() || id->get<std::uint64_t>() > kMaxId) {
                throw Refusal{"id must be a whole number from 0 to 2^53"};
            }
            parsed.id = id->get<std::uint64_t>();
        }
        parsed.command = command_of(*message, panel, examples);
    } catch (const Refusal& refusal) {
        parsed.error = refusal.what;
    }
    return parsed;
}

std::optional<std::uint32_t> parse_view_ack(std::string_view message_text, std::string& error) {
    std::optional<json> message = parsed_object(message_text, kMaxSmallMessageBytes, error);
    if (!message) return std::nullopt;
    try {
        if (text(*message, "type", "view") != "ack") {
            throw Refusal{"the view socket takes only ack messages"};
        }
        only_fields(*message, "ack", {"frame"});
        const json& frame = field(*message, "frame", "ack");
        // The upper bound keeps the cast below from wrapping: 4294967296 would otherwise become
        // frame 0. Negative and fractional numbers fail the first test.
        if (!frame.is_number_unsigned() || frame.get<std::uint64_t>() > UINT32_MAX) {
            throw Refusal{"frame must be a frame number"};
        }
        return static_cast<std::uint32_t>(frame.get<std::uint64_t>());
    } catch (const Refusal& refusal) {
        error = refusal.what;
        return std::nullopt;
    }
}

std::string error_reply(const std::optional<std::uint64_t>& id, const std::string& error) {
    json reply = {{"type", "error"}, {"error", error}};
    if (id) reply["id"] = *id;
    // By default dump throws on text that isn't valid UTF-8; with replace, bad bytes become the
    // replacement character and the reply still goes out. The -1 keeps it on one line.
    return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace live
