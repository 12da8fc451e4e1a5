// The commands of gaugeview, each registered on the command line by its
// add_* function, which returns the runner to call once the line is parsed.
// A runner throws host::Error for anything it cannot do, and UsageError for
// a line that parsed but cannot be used as given.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <utility>

#include "host/host_error.h"

namespace gaugeview {

using Runner = std::function<void()>;

Runner add_render_command(CLI::App& app);
Runner add_panel_command(CLI::App& app);
Runner add_info_command(CLI::App& app);
Runner add_list_command(CLI::App& app);
Runner add_sheet_command(CLI::App& app);
Runner add_film_command(CLI::App& app);
Runner add_serve_command(CLI::App& app);

// A command line whose options go together in a way the command cannot
// use ("--loop without --scenario"): said in one line like any usage
// error, and the program exits with kUsageExit.
class UsageError : public host::Error {
  public:
    UsageError(std::string command, const std::string& message)
        : host::Error(message), command_(std::move(command)) {}
    const std::string& command() const { return command_; }

  private:
    std::string command_;
};

void warn(const std::string& message);

}  // namespace gaugeview
