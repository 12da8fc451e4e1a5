/*
 * Translates between the sockets' messages and the program's own types: JSON text for commands,
 * answers, state and the panel's description, bytes for sound. Incoming text passes through
 * parsed_object, then through field readers that throw Refusal at the first problem;
 * parse_control_message and parse_view_ack catch it and turn it into an error string. Outgoing
 * JSON is built as a value and written by dump. No state is kept between calls.
 */
#include "tools/live/wire_format.h"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "host/host_error.h"
#include "host/variables/variable_catalogue.h"
#include "tools/run/variable_rules.h"

namespace live {
namespace {

using nlohmann::json;

// Ids are whole numbers a page's script can hold exactly.
constexpr std::uint64_t kMaxId = (std::uint64_t{1} << 53);

// Thrown by the readers below and caught in the two parse functions, so its text is what the
// sender of a bad message can be told. Code that calls the readers from elsewhere must catch it
// too.
struct Refusal {
    std::string what;
};

// Writes on one line, and puts a replacement character where a string is not valid UTF-8; the
// library's default is to throw there.
std::string dump(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Keeps the key in the message with null when there is no text, so the page finds the same fields
// each time.
json optional_text(const std::optional<std::string>& text) {
    return text ? json(*text) : json(nullptr);
}

// encode_answer picks among these overloads by the type held in the Answer, so a new kind of
// answer needs an overload here before it compiles.
json answer_json(const SetAnswer& set) {
    return {
        {"type", "set"}, {"token", set.token}, {"variable", set.variable}, {"value", set.value}};
}

json answer_json(const ClickAnswer& click) {
    return {{"type", "click"},      {"x", click.x},       {"y", click.y},
            {"taken", click.taken}, {"tick", click.tick}, {"gauge", optional_text(click.gauge)}};
}

json answer_json(const HoverAnswer& hover) {
    return {{"type", "hover"},
            {"x", hover.x},
            {"y", hover.y},
            {"hand", hover.hand},
            {"gauge", optional_text(hover.gauge)},
            {"tooltip", optional_text(hover.tooltip)}};
}

json answer_json(const LightingAnswer& lighting) {
    return {{"type", "lighting"}, {"night", lighting.night}};
}

json answer_json(const ResetAnswer&) {
    return {{"type", "reset"}};
}

// Name, length and loop are left out when not set, rather than sent as null as optional_text does.
json answer_json(const ScenarioAnswer& scenario) {
    json answer = {{"type", "scenario"}, {"state", run::play_state_name(scenario.state)}};
    if (scenario.name) answer["name"] = *scenario.name;
    if (scenario.length) answer["length"] = *scenario.length;
    if (scenario.loop) answer["loop"] = *scenario.loop;
    return answer;
}

// An area of another kind than tooltip is sent as "click". The tooltip key appears only when the
// area has a text, whichever its kind.
json area_json(const run::AreaFacts& area) {
    json described = {{"kind", area.kind == run::AreaFacts::Kind::tooltip ? "tooltip" : "click"},
                      {"x", area.x},
                      {"y", area.y},
                      {"width", area.width},
                      {"height", area.height},
                      {"hand", area.hand}};
    if (area.tooltip) described["tooltip"] = *area.tooltip;
    return described;
}

// A token the catalogue does not know is still described, as "token 123" and not writable, so the
// list keeps one entry for each of the panel's tokens.
json variable_json(std::uint32_t token) {
    const host::VariableInfo* info = host::find_variable(token);
    json variable = {{"token", token}};
    if (info == nullptr) {
        variable["name"] = "token " + std::to_string(token);
        variable["writable"] = false;
        return variable;
    }
    variable["name"] = info->name;
    variable["unit"] = info->unit;
    variable["meaning"] = info->meaning;
    variable["minimum"] = info->minimum;
    variable["maximum"] = info->maximum;
    variable["cruise"] = info->cruise_value;
    variable["writable"] = info->writable;
    return variable;
}

// The result refers into `message` and lives only as long as it does. `type` serves just to word
// the refusal.
const json& field(const json& message, const char* name, const std::string& type) {
    const auto found = message.find(name);
    if (found == message.end()) throw Refusal{"a " + type + " message needs \"" + name + "\""};
    return *found;
}

// Refuses misspelt or surplus fields instead of passing over them. "type" and "id" are allowed in
// each message without being listed.
void only_fields(const json& message, const std::string& type,
                 std::initializer_list<const char*> allowed) {
    for (const auto& [key, value] : message.items()) {
        bool known = key == "type" || key == "id";
        for (const char* name : allowed) known = known || key == name;
        if (!known) throw Refusal{"unexpected field \"" + key + "\" in a " + type + " message"};
    }
}

// The library reads 3.0 as a floating-point number, so it is refused here even though its value is
// whole.
int whole_number(const json& message, const char* name, const std::string& type) {
    const json& value = field(message, name, type);
    if (!value.is_number_integer()) throw Refusal{std::string(name) + " must be a whole number"};
    const std::int64_t number = value.get<std::int64_t>();
    if (number < INT32_MIN || number > INT32_MAX) {
        throw Refusal{std::string(name) + " is out of range"};
    }
    return static_cast<int>(number);
}

bool flag(const json& message, const char* name, const std::string& type) {
    const json& value = field(message, name, type);
    if (!value.is_boolean()) throw Refusal{std::string(name) + " must be true or false"};
    return value.get<bool>();
}

std::string text(const json& message, const char* name, const std::string& type) {
    const json& value = field(message, name, type);
    if (!value.is_string()) throw Refusal{std::string(name) + " must be a string"};
    return value.get<std::string>();
}

// The right and bottom edges are outside: on a panel 800 wide, x = 799 is accepted and x = 800 is
// refused.
void inside_panel(int x, int y, const run::PanelFacts& panel) {
    if (x < 0 || y < 0 || x >= panel.size.width || y >= panel.size.height) {
        throw Refusal{"the point (" + std::to_string(x) + ", " + std::to_string(y) +
                      ") lies outside the panel (" + std::to_string(panel.size.width) + " x " +
                      std::to_string(panel.size.height) + ")"};
    }
}

Command set_command(const json& message) {
    only_fields(message, "set", {"variable", "value"});
    const json& variable = field(message, "variable", "set");
    std::string key;
    if (variable.is_string()) {
        key = variable.get<std::string>();
    } else if (variable.is_number_unsigned()) {
        // The token is turned into its digits so that one lookup, writable_variable, serves names
        // and tokens alike. The library holds a parsed integer without a minus sign as unsigned,
        // so -1 falls through to the refusal below.
        key = std::to_string(variable.get<std::uint64_t>());
    } else {
        throw Refusal{"variable must be a name or a token"};
    }
    std::string problem;
    const host::VariableInfo* info = run::writable_variable(key, problem);
    // `problem` carries the reason the lookup failed, and is used again for the range check below,
    // which needs `info` to be found first.
    if (info == nullptr) throw Refusal{problem};
    const json& value = field(message, "value", "set");
    if (!value.is_number()) throw Refusal{"value must be a number"};
    const double number = value.get<double>();
    if (!run::value_allowed(*info, number, problem)) throw Refusal{problem};
    return SetCommand{.token = info->token, .value = number};
}

Command scenario_command(const json& message, const run::PanelFacts& panel,
                         const run::ExampleScenarios& examples) {
    // The action is read before the fields are checked because it decides which fields are
    // allowed: "load" brings a text, "example" only a name.
    const std::string action = text(message, "action", "scenario");
    if (action == "load") {
        only_fields(message, "scenario", {"action", "name", "text"});
        const std::string name = text(message, "name", "scenario");
        const std::string body = text(message, "text", "scenario");
        if (name.empty() || name.size() > 64)
            throw Refusal{"a scenario name has 1 to 64 characters"};
        // The scenario is parsed while the message is being read, so the command carries a
        // finished scenario and a mistake in the text is answered as a refusal. Without this catch
        // a host::Error would get past the parse functions, which catch only Refusal.
        try {
            return LoadScenarioCommand{.scenario = run::parse_scenario(body, name, panel)};
        } catch (const host::Error& problem) {
            throw Refusal{problem.what()};
        }
    }
    if (action == "example") {
        only_fields(message, "scenario", {"action", "name"});
        const std::string name = text(message, "name", "scenario");
        // The page sends only the name; the text comes from `examples` and goes through the same
        // parser as a loaded one.
        const auto found = examples.find(name);
        if (found == examples.end()) throw Refusal{"no example scenario named '" + name + "'"};
        try {
            return LoadScenarioCommand{.scenario = run::parse_scenario(found->second, name, panel)};
        } catch (const host::Error& problem) {
            throw Refusal{problem.what()};
        }
    }
    if (action == "loop") {
        only_fields(message, "scenario", {"action", "loop"});
        return LoopCommand{.loop = flag(message, "loop", "scenario")};
    }
    // The remaining actions take no further fields. This runs before the action is recognised, so
    // an unknown action with a surplus field is refused for the field.
    only_fields(message, "scenario", {"action"});
    if (action == "play") return ScenarioActionCommand{ScenarioAction::play};
    if (action == "pause") return ScenarioActionCommand{ScenarioAction::pause};
    if (action == "stop") return ScenarioActionCommand{ScenarioAction::stop};
    throw Refusal{"unknown scenario action '" + action + "'"};
}

// Chooses the command by "type" and checks its fields before building it. A message without a type
// is refused as a "control" message, since its own kind is not known yet.
Command command_of(const json& message, const run::PanelFacts& panel,
                   const run::ExampleScenarios& examples) {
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

std::optional<json> parsed_object(std::string_view text, std::size_t cap, std::string& error) {
    // The size is checked before parsing, so an oversized message costs no parsing work.
    if (text.size() > cap) {
        error = "message larger than " + std::to_string(cap) + " bytes";
        return std::nullopt;
    }
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
    // next.
    json message = json::parse(text, nullptr, false);
    if (message.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    // Arrays, numbers and strings are valid JSON too, but the readers look fields up by name and
    // need an object.
    if (!message.is_object()) {
        error = "a message is a JSON object";
        return std::nullopt;
    }
    return message;
}

}  // namespace

// Returns either a command or an error, with the id whenever a valid one was read. The error is
// filled by parsed_object or from a Refusal.
ParsedMessage parse_control_message(std::string_view text, const run::PanelFacts& panel,
                                    const run::ExampleScenarios& examples) {
    ParsedMessage parsed;
    std::optional<json> message = parsed_object(text, kMaxControlMessageBytes, parsed.error);
    if (!message) return parsed;
    try {
        // The id is read before the command, so that a refused command still has its id and the
        // error reply can be matched to the request. A bad id is itself refused and leaves
        // parsed.id unset.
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

// Reads the frame number a page acknowledges; nothing, with the reason in `error`, for another
// message.
std::optional<std::uint32_t> parse_view_ack(std::string_view message_text, std::string& error) {
    std::optional<json> message = parsed_object(message_text, kMaxSmallMessageBytes, error);
    if (!message) return std::nullopt;
    try {
        // The type is tested before the fields, so a control message sent here is told that only
        // acks are taken, not that one of its fields is unexpected.
        if (text(*message, "type", "view") != "ack") {
            throw Refusal{"the view socket takes only ack messages"};
        }
        only_fields(*message, "ack", {"frame"});
        const json& frame = field(*message, "frame", "ack");
        // Frame numbers are 32 bits in the frame message, so a larger one is refused here rather
        // than cut down by the cast below.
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
    // Without an id the key is left out, as when the message could not be parsed far enough to
    // find one.
    if (id) reply["id"] = *id;
    return dump(reply);
}

std::string encode_answer(const Answer& answer, const std::optional<std::uint64_t>& id) {
    // The generic lambda is compiled for each type the variant can hold, and overload resolution
    // finds its answer_json.
    json reply = std::visit([](const auto& typed) { return answer_json(typed); }, answer);
    if (id) reply["id"] = *id;
    return dump(reply);
}

std::string encode_values(std::uint32_t tick, std::span<const run::Setting> values) {
    // Starting from an object makes an empty span come out as {} and not null. JSON keys are
    // strings, so tokens are written as digits; if a token occurs twice, the later value stands.
    json by_token = json::object();
    for (const run::Setting& value : values) by_token[std::to_string(value.token)] = value.value;
    return dump({{"type", "values"}, {"tick", tick}, {"values", by_token}});
}

std::string encode_state(const PanelState& state) {
    json scenario = {
        {"state", run::play_state_name(state.play)}, {"loop", state.loop}, {"time", state.time}};
    // Name and length go together and only with a loaded scenario; state, loop and time are sent
    // in either case.
    if (state.scenario) {
        scenario["name"] = *state.scenario;
        scenario["length"] = state.length;
    }
    json message = {{"type", "state"}, {"night", state.night}, {"scenario", scenario}};
    // With no feed the "feed" key is missing altogether. Within a feed, seconds_since_packet is
    // null when it has no value.
    if (state.feed) {
        const FeedState& feed = *state.feed;
        message["feed"] = {
            {"source", feed.source},
            {"holder", feed.holder},
            {"packets_per_second", feed.packets_per_second},
            {"seconds_since_packet",
             feed.seconds_since_packet ? json(*feed.seconds_since_packet) : json(nullptr)},
            {"lost", feed.lost},
            {"ended", feed.ended},
            {"packets", feed.packets},
            {"refused", feed.refused},
            {"superseded", feed.superseded},
            {"held_to_range", feed.held_to_range},
            {"holds", feed.holds}};
    }
    return dump(message);
}

// Describes what stays the same while the panel runs: gauges with their areas, variables, sound
// format and example names. Positions and sizes are in panel pixels at the panel's own size, the
// coordinates inside_panel checks clicks against.
std::string encode_description(const run::PanelFacts& panel, const run::ExampleScenarios& examples,
                               int tick_rate, const SoundFormat& sound) {
    json gauges = json::array();
    for (const run::GaugeFacts& gauge : panel.gauges) {
        json areas = json::array();
        for (const run::AreaFacts& area : gauge.areas) areas.push_back(area_json(area));
        gauges.push_back({{"module", gauge.module},
                          {"name", gauge.name},
                          {"x", gauge.x},
                          {"y", gauge.y},
                          {"width", gauge.drawn.width},
                          {"height", gauge.drawn.height},
                          {"areas", areas}});
    }
    json variables = json::array();
    for (const std::uint32_t token : panel.tokens) variables.push_back(variable_json(token));
    json scenarios = json::array();
    // Only the names are sent; a page loads one by sending its name back with the "example"
    // action.
    for (const auto& [name, text] : examples) scenarios.push_back(name);
    return dump({{"width", panel.size.width},
                 {"height", panel.size.height},
                 {"tick_rate", tick_rate},
                 {"sound",
                  {{"rate", sound.rate},
                   {"channels", sound.channels},
                   {"chunk_frames", sound.chunk_frames}}},
                 {"gauges", gauges},
                 {"variables", variables},
                 {"scenarios", scenarios}});
}

// Writes a header of kind, channels, two zero bytes, then sequence, rate and frame count, followed
// by the samples. format.channels must not be 0, and the samples must fill whole frames, or
// decode_sound refuses the message.
std::vector<std::uint8_t> encode_sound(std::uint64_t sequence, const SoundFormat& format,
                                       std::span<const std::int16_t> samples) {
    std::vector<std::uint8_t> message;
    message.reserve(kSoundHeaderBytes + samples.size() * 2);
    const auto put32 = [&](std::uint32_t value) {
        // Lowest byte first, whatever the machine's own order: 44100 is 0xAC44 and goes out as 44
        // AC 00 00.
        for (int shift = 0; shift < 32; shift += 8) {
            message.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
        }
    };
    message.push_back(kSoundMessage);
    message.push_back(static_cast<std::uint8_t>(format.channels));
    message.push_back(0);
    message.push_back(0);
    // Only the low 32 bits are sent, so the number starts again from 0 after 4294967295.
    put32(static_cast<std::uint32_t>(sequence));
    put32(format.rate);
    // A frame is one sample for each channel: 960 samples in 2 channels are 480 frames.
    put32(static_cast<std::uint32_t>(samples.size() / format.channels));
    for (const std::int16_t sample : samples) {
        // Taken as unsigned, the shift below works on plain bits: -2 is 0xFFFE and is sent as FE
        // FF.
        const auto bits = static_cast<std::uint16_t>(sample);
        message.push_back(static_cast<std::uint8_t>(bits & 0xFF));
        message.push_back(static_cast<std::uint8_t>(bits >> 8));
    }
    return message;
}

// Reads back what encode_sound writes, and gives nothing for a message of the wrong kind or
// length.
std::optional<DecodedSound> decode_sound(std::span<const std::uint8_t> message) {
    const auto get32 = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = (value << 8) | message[at + i];
        return value;
    };
    // The length is tested first, so the bytes read after it are known to exist.
    if (message.size() < kSoundHeaderBytes || message[0] != kSoundMessage || message[1] == 0) {
        return std::nullopt;
    }
    DecodedSound sound{
        .sequence = get32(4), .channels = message[1], .rate = get32(8), .samples = {}};
    // Held in 64 bits so that the product below cannot overflow, even with the largest frame count
    // and 255 channels.
    const std::uint64_t frames = get32(12);
    // The length must match exactly. That also makes the sample bytes an even number, so the
    // loop's at + 1 stays inside the message.
    if (message.size() - kSoundHeaderBytes != frames * sound.channels * 2) return std::nullopt;
    for (std::size_t at = kSoundHeaderBytes; at < message.size(); at += 2) {
        // The cast to 16 bits brings the sign back: FE FF joins to 0xFFFE and becomes -2.
        sound.samples.push_back(static_cast<std::int16_t>(message[at] | (message[at + 1] << 8)));
    }
    return sound;
}

}  // namespace live
