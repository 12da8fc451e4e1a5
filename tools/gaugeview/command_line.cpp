/*
 * Registers the gaugeview commands on one CLI11 app and turns whatever parsing finds into an exit
 * status. The constructor fills the app and keeps the runners; parse() checks the command word
 * itself, hands the line to CLI11, and maps the exceptions thrown there to printed help or to
 * usage_error(). Nothing is returned when a command is to run, and the caller then goes on to the
 * runners.
 */
#include "tools/gaugeview/command_line.h"

#include <cstdio>
#include <string>

#include "tools/gaugeview/usage_messages.h"

namespace gaugeview {
namespace {

constexpr const char* kProgram = "gaugeview";

// The names of the commands, the last two joined by `last` ("and", "or").
std::string command_names(const CLI::App& app, const std::string& last) {
    std::string names;
    // Given a filter, CLI11 searches the registered commands; without one, as in parse() below, it
    // returns those found on the line.
    const auto commands = app.get_subcommands([](const CLI::App*) { return true; });
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // Three names a, b, c with `last` "or" give "a, b or c"; testing i == 0 first keeps a lone
        // name free of separators.
        names += i == 0 ? "" : (i + 1 == commands.size() ? " " + last + " " : ", ");
        names += commands[i]->get_name();
    }
    return names;
}

bool is_command(const CLI::App& app, const std::string& name) {
    return !app.get_subcommands(
                   [&name](const CLI::App* command) { return command->get_name() == name; })
                .empty();
}

// One line: CLI11's messages are, but a value quoted in one need not be.
std::string one_line(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

}  // namespace

int usage_error(const std::string& message, const std::string& command) {
    const std::string help = std::string(kProgram) + (command.empty() ? "" : " " + command);
    std::fprintf(stderr, "%s: %s (see %s --help)\n", kProgram, one_line(message).c_str(),
                 help.c_str());
    return kUsageExit;
}

CommandLine::CommandLine()
    : app("Preview of the gauge modules: draw a gauge or a panel, describe or list modules, "
          "draw a gauge's proof sheet, film a scenario, run a panel live",
          kProgram) {
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string(kProgram) + " " + GAUGEVIEW_VERSION);
    // The runners of film and info hold pointers to subcommands that `app` owns, so they must not
    // be called after it is gone.
    runners = {
        add_render_command(app), add_panel_command(app), add_info_command(app),
        add_list_command(app),   add_sheet_command(app), add_film_command(app),
        add_serve_command(app),
    };
}

std::optional<int> CommandLine::parse(int argc, const char* const* argv) {
    // The first word that is not an option names the command.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (!word.empty() && word.front() == '-') continue;
        if (!is_command(app, word)) {
            return usage_error("unknown command '" + word + "' (the commands are " +
                                   command_names(app, "and") + ")",
                               "");
        }
        break;
    }
    try {
        // CLI11 reports help and version by throwing types derived from ParseError, so their
        // handlers must stand before that one.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& request) {
        return app.exit(request);
    } catch (const CLI::CallForAllHelp& request) {
        return app.exit(request);
    } catch (const CLI::CallForVersion& request) {
        return app.exit(request);
    } catch (const CLI::ParseError& error) {
        const auto commands = app.get_subcommands();
        // A missing required option of a command raises RequiredError too; the empty list tells
        // that no command was given at all.
        if (commands.empty() && dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
            return usage_error("a command is needed: " + command_names(app, "or"), "");
        }
        // Which command the problem is with.
        const std::string command = commands.empty() ? "" : commands.front()->get_name();
        return usage_error((command.empty() ? "" : command + ": ") + usage_message(error), command);
    }
    return std::nullopt;
}

void warn(const std::string& message) {
    std::fprintf(stderr, "%s: warning: %s\n", kProgram, message.c_str());
}

}  // namespace gaugeview
