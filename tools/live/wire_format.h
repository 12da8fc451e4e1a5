// What passes between the page and the server, both ways, apart from the
// view's frame messages (view_encoding.h). Each message the page sends is
// read here, and each the page receives is written here, from the typed
// records the simulation hands over; docs/live-panel.md has the protocol.
//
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
//
// What the page receives: the panel's description (/panel.json); on the
// control socket, each command's answer (or an error), and broadcasts of
// the values the gauges read and of the panel's state; on the view socket
// nothing but frames; on the audio socket the mix in chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tools/run/example_scenarios.h"
#include "tools/run/panel_facts.h"
#include "tools/run/scenario.h"
#include "tools/run/tick_input.h"

namespace live {

// A control message larger than this is refused unread. It leaves room for
// a scenario of kMaxScenarioBytes written as a JSON string.
inline constexpr std::size_t kMaxControlMessageBytes = 2 * run::kMaxScenarioBytes + 4096;
// The view and audio sockets take only small messages (acknowledgements).
inline constexpr std::size_t kMaxSmallMessageBytes = 256;

// The page's commands.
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
    run::Scenario scenario;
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

ParsedMessage parse_control_message(std::string_view text, const run::PanelFacts& panel,
                                    const run::ExampleScenarios& examples);

// The view socket's one message: {"type":"ack","frame":N}. Nothing when the
// message is not that, with the reason in `error`.
std::optional<std::uint32_t> parse_view_ack(std::string_view text, std::string& error);

// What the simulation did with a command, answered to the page that sent it.
struct SetAnswer {
    std::uint32_t token;
    std::string variable;
    double value;
};
struct ClickAnswer {
    int x, y;
    bool taken;                        // a click area took it
    std::uint32_t tick;                // the tick it was made at
    std::optional<std::string> gauge;  // the module clicked, if any
};
struct HoverAnswer {
    int x, y;
    bool hand;
    std::optional<std::string> gauge;
    std::optional<std::string> tooltip;
};
struct LightingAnswer {
    bool night;
};
struct ResetAnswer {};
struct ScenarioAnswer {
    run::PlayState state;
    std::optional<std::string> name;  // a scenario loaded: its name and length
    std::optional<double> length;
    std::optional<bool> loop;  // looping set
};
using Answer =
    std::variant<SetAnswer, ClickAnswer, HoverAnswer, LightingAnswer, ResetAnswer, ScenarioAnswer>;

// {"type":"set",...,"id":7}: the answer, with the command's id when it had one.
std::string encode_answer(const Answer& answer, const std::optional<std::uint64_t>& id);
// {"type":"error","id":7,"error":"..."} (without "id" when there is none).
std::string error_reply(const std::optional<std::uint64_t>& id, const std::string& error);

// {"type":"values","tick":N,"values":{"135":6133.3,...}}: the value of every
// token the panel reads, keyed by token.
std::string encode_values(std::uint32_t tick, std::span<const run::Setting> values);

// A flight feed as the page shows it.
struct FeedState {
    std::string source;  // "FlightGear at 127.0.0.1:5500", "recording flight.fgrec"
    std::string holder;  // who the variables it holds come from: "FlightGear"
    double packets_per_second = 0.0;
    std::optional<double> seconds_since_packet;
    bool lost = true;
    bool ended = false;
    std::uint64_t packets = 0;
    std::uint64_t refused = 0;
    std::uint64_t superseded = 0;
    std::uint64_t held_to_range = 0;
    std::vector<std::uint32_t> holds;  // the tokens it holds
};

// {"type":"state","night":false,"scenario":{"state":"playing",...},
//  "feed":{"source":...,"lost":false,...}} (no "feed" without one).
struct PanelState {
    bool night = false;
    run::PlayState play = run::PlayState::empty;
    bool loop = false;
    double time = 0.0;
    std::optional<std::string> scenario;  // the scenario loaded: its name and length
    double length = 0.0;
    std::optional<FeedState> feed;
};
std::string encode_state(const PanelState& state);

// The sound the server sends: 16-bit samples, interleaved, at this rate.
struct SoundFormat {
    std::uint32_t rate;
    std::uint32_t channels;
    std::uint32_t chunk_frames;  // frames in each chunk
};

// /panel.json: the panel's size, its gauges with their areas, the variables
// they read with their units and ranges, the tick rate, the sound's format
// and the example scenarios.
std::string encode_description(const run::PanelFacts& panel, const run::ExampleScenarios& examples,
                               int tick_rate, const SoundFormat& sound);

// The audio socket's message: a chunk of the mix.
//
//   offset  field
//   0       u8 kind, 2 (sound)
//   1       u8 channels
//   2       u16 0
//   4       u32 chunk number
//   8       u32 frames a second
//   12      u32 frames in the chunk
//   16      the samples, s16, channels interleaved
//
// Every number little-endian.
inline constexpr std::uint8_t kSoundMessage = 2;
inline constexpr std::size_t kSoundHeaderBytes = 16;

std::vector<std::uint8_t> encode_sound(std::uint64_t sequence, const SoundFormat& format,
                                       std::span<const std::int16_t> samples);

// A sound message read back (what the page does), for tests. Nothing when
// the message is not a well-formed sound message.
struct DecodedSound {
    std::uint32_t sequence = 0;
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    std::vector<std::int16_t> samples;
};
std::optional<DecodedSound> decode_sound(std::span<const std::uint8_t> message);

}  // namespace live
