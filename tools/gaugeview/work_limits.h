// How much work a command takes on without being asked: a film or a
// recording longer than an hour is refused before anything runs, naming its
// length and about how large its file would be, unless --max-seconds lifts
// the limit.
//
//     --seconds 24347: a recording of 24347 s (about 4.29 GB) is longer than
//     the 3600 s allowed; give --max-seconds 24347 to make it
#pragma once

#include <cstdint>
#include <string>

#include <CLI/CLI.hpp>

namespace gaugeview {

inline constexpr double kDefaultMaxSeconds = 3600.0;

// Adds --max-seconds to a command, into `max_seconds`.
void add_max_seconds_option(CLI::App& command, double& max_seconds, const std::string& what);

// Throws host::Error when the work (`kind`: "film", "recording") lasts longer
// than `max_seconds`; `subject` starts the message.
void check_work_length(const std::string& subject, const std::string& kind, double seconds,
                       std::uint64_t bytes, double max_seconds);

// A number of seconds as the messages write them: "20", "0.5", "1e+12".
std::string seconds_text(double seconds);

}  // namespace gaugeview
