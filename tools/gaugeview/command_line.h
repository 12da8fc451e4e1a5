// gaugeview's command line: its commands registered on one CLI11 app, each
// with the runner to call once the line is parsed. Parsing runs no command:
// it only fills the options and checks them.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "tools/gaugeview/commands.h"

namespace gaugeview {

// The exit status of a line that cannot be used (an unknown command or
// option, a value an option does not take); other failures exit with 1.
inline constexpr int kUsageExit = 2;

struct CommandLine {
    CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // Parses the arguments. Returns the status to exit with when the line
    // runs no command: 0 once the help or the version is printed, and
    // kUsageExit once a usage error is said on standard error in one line
    // ("gaugeview: ..."). Nothing when a command is to run.
    std::optional<int> parse(int argc, const char* const* argv);

    CLI::App app;
    std::vector<Runner> runners;  // each does nothing unless its command was given
};

// Says a usage error on standard error in one line, "gaugeview: MESSAGE (see
// gaugeview COMMAND --help)", and returns kUsageExit.
int usage_error(const std::string& message, const std::string& command);

}  // namespace gaugeview
