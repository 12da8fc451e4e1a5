// The control socket's messages from the page, each a JSON object with a
// "type" and an optional whole-number "id" that the answer repeats:
//
//   {"type":"set","variable":"engine1_rpm","value":2400}   (a name or a token)
//   {"type":"click","x":960,"y":230}                      (panel pixels)
//   {"type":"hover","x":960,"y":230}
//   {"type":"lighting","night":true}
//   {"type":"reset"}                                       (every variable to cruise)
//   {"type":"scenario","action":"load","name":"mine","text":"t=0 ..."}
//   {"type":"scenario","action":"example","name":"cruise"}
//   {"type":"scenario","action":"play"|"pause"|"stop"}
//   {"type":"scenario","action":"loop","loop":true}
//
// A message is checked whole before it changes anything: its size, its
// shape (known type, known fields of the right kinds and nothing else), a
// writable variable with a finite value in its range, a point inside the
// panel, a scenario that reads. parse_control_message turns a message into a
// command or into the one-line error the page is answered with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "panel_facts.h"
#include "scenario.h"

namespace live {

// A control message larger than this is refused unread. It leaves room for
// a scenario of kMaxScenarioBytes written as a JSON string.
inline constexpr std::size_t kMaxControlMessageBytes = 2 * kMaxScenarioBytes + 4096;
// The view and audio sockets take only small messages (acknowledgements).
inline constexpr std::size_t kMaxSmallMessageBytes = 256;

struct SetCommand {
    std::uint32_t token;
    double value;
};
struct ClickCommand {
    int x, y;
};
struct HoverCommand {
    int x, y;
};
struct LightingCommand {
    bool night;
};
struct ResetCommand {};
struct LoadScenarioCommand {
    Scenario scenario;
};
enum class ScenarioAction { play, pause, stop };
struct ScenarioActionCommand {
    ScenarioAction action;
};
struct LoopCommand {
    bool loop;
};

using Command = std::variant<SetCommand, ClickCommand, HoverCommand, LightingCommand, ResetCommand,
                             LoadScenarioCommand, ScenarioActionCommand, LoopCommand>;

struct ParsedMessage {
    std::optional<std::uint64_t> id;  // as the page gave it, when it could be read
    std::optional<Command> command;   // set when the message is good
    std::string error;                // otherwise, why not
};

// The shipped example scenarios, by name.
using ExampleScenarios = std::map<std::string, std::string_view>;

ParsedMessage parse_control_message(std::string_view text, const PanelFacts& panel,
                                    const ExampleScenarios& examples);

// The view socket's one message: {"type":"ack","frame":N}. Nothing when the
// message is not that, with the reason in `error`.
std::optional<std::uint32_t> parse_view_ack(std::string_view text, std::string& error);

// {"type":"error","id":7,"error":"..."} (without "id" when there is none).
std::string error_reply(const std::optional<std::uint64_t>& id, const std::string& error);

}  // namespace live
