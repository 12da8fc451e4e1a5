// gaugeview serve [PANEL.cfg | MODULE...] [--port N] [--bind ADDR] [--set ...]...
//                 [--scenario FILE|NAME [--loop]] [--night] [--window N]
// The panel live in a browser page: tools/live/ holds the simulation, the
// server, the protocol and the page.
#include <cstdio>

#include "tools/gaugeview/commands.h"
#include "tools/gaugeview/option_checks.h"
#include "tools/gaugeview/panel_choice.h"
#include "tools/gaugeview/program_files.h"
#include "tools/gaugeview/settings.h"
#include "tools/live/serve_panel.h"
#include "tools/live/server_options.h"

namespace gaugeview {
namespace {

struct ServeCommandOptions {
    std::vector<std::string> panel;     // PANEL.cfg, or modules
    std::vector<std::string> settings;  // before the gauges start
    live::ServeOptions serve{.panel = {.config = {},
                                       .modules = {},
                                       .window = 0,
                                       .module_folder = program_files().module_folder},
                             .scenario = {},
                             .loop = false,
                             .night = false,
                             .bind = live::kDefaultBind,
                             .port = live::kDefaultPort};
};

void run_serve(ServeCommandOptions options) {
    if (options.serve.loop && options.serve.scenario.empty()) {
        throw UsageError("serve", "--loop plays a scenario over and over: give --scenario too");
    }
    choose_panel(options.panel, "serve", options.serve.panel);
    apply_settings(options.settings);
    live::serve_panel(
        options.serve,
        [](const std::string& url) {
            std::printf("gaugeview: serving the panel at %s (Ctrl-C stops)\n", url.c_str());
            std::fflush(stdout);
        },
        warn);
}

}  // namespace

Runner add_serve_command(CLI::App& app) {
    auto options = std::make_shared<ServeCommandOptions>();
    CLI::App* command =
        app.add_subcommand("serve", "Run a panel live and show it in a browser page");
    command->add_option("panel", options->panel,
                        "A panel configuration (.cfg) or modules side by side (default: the "
                        "twin-engine panel)");
    command->add_option("--port", options->serve.port, "The port to listen on (8080; 0: any free)")
        ->type_name("PORT")
        ->check(whole_number_from(0, 65535));
    command->add_option("--bind", options->serve.bind,
                        "The address to listen on (127.0.0.1: this machine only)");
    command->add_option("--set", options->settings,
                        "Set a variable before the gauges start: TOKEN=VALUE or NAME=VALUE");
    command->add_option("--scenario", options->serve.scenario,
                        "Play a scenario file, or an example by name (cruise, engine_start...)");
    command->add_flag("--loop", options->serve.loop, "Play the --scenario over and over");
    command->add_flag("--night", options->serve.night, "Start with night lighting");
    command
        ->add_option("--window", options->serve.panel.window, "The [WindowNN] section to run (0)")
        ->type_name("N")
        ->check(whole_number_from(0, 99));
    command->add_option("--modules", options->serve.panel.module_folder,
                        "Where module names are looked up");
    return [command, options] {
        if (*command) run_serve(*options);
    };
}

}  // namespace gaugeview
