// gaugeview's command line: the render, panel and info commands registered
// on one CLI11 app, each with the runner to call once the line is parsed.
// Parsing runs no command: it only fills the options and checks them.
#pragma once

#include <CLI/CLI.hpp>

#include <vector>

#include "commands.h"

namespace gaugeview {

struct CommandLine {
    CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    CLI::App app;
    std::vector<Runner> runners;  // each does nothing unless its command was given
};

}  // namespace gaugeview
