// gaugeview serve [PANEL.cfg | MODULE...] [--port N] [--bind ADDR] [--set ...]...
//                 [--scenario FILE|NAME [--loop]] [--night] [--window N]
//                 [--key-file FILE] [--new-key]
// The panel live in a browser page: tools/live/ holds the simulation, the
// server, the protocol and the page. Bound beyond this machine it prints
// each address with its key, and a QR code of the first in a terminal.
#include <unistd.h>

#include <cstdio>

#include "tools/gaugeview/commands.h"
#include "tools/gaugeview/gauge_session.h"
#include "tools/gaugeview/panel_choice.h"
#include "tools/live/serve_panel.h"
#include "tools/live/server_options.h"
#include "tools/live/terminal_qr.h"

namespace gaugeview {
namespace {

struct ServeCommandOptions {
    std::vector<std::string> panel;     // PANEL.cfg, or modules
    std::vector<std::string> settings;  // before the gauges start
    live::ServeOptions serve{
        .panel = {.config = {}, .modules = {}, .window = 0, .module_folder = kBuiltModuleFolder},
        .scenario = {},
        .loop = false,
        .night = false,
        .bind = live::kDefaultBind,
        .port = live::kDefaultPort,
        .key_file = {},
        .new_key = false};
};

// The addresses, the first with a QR code when a key is wanted: the only
// place the key is ever shown.
void announce(const live::Announcement& where) {
    std::printf("gaugeview: serving the panel at %s (Ctrl-C stops)\n", where.addresses[0].c_str());
    for (std::size_t i = 1; i < where.addresses.size(); ++i) {
        std::printf("gaugeview: also at %s\n", where.addresses[i].c_str());
    }
    if (where.keyed) {
        if (isatty(STDOUT_FILENO))
            std::fputs(live::terminal_qr(where.addresses[0]).c_str(), stdout);
        std::printf(
            "gaugeview: a browser that opens an address with its key stays let in; the key is "
            "kept in %s (--new-key replaces it)\n",
            where.key_file.c_str());
    }
    std::fflush(stdout);
}

void run_serve(ServeCommandOptions options) {
    apply_settings(options.settings);
    choose_panel(options.panel, options.serve.panel);
    live::serve_panel(options.serve, announce, warn);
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
        ->check(CLI::Range(0, 65535));
    command->add_option("--bind", options->serve.bind,
                        "The address or name to listen on (127.0.0.1: this machine only; any "
                        "other, 0.0.0.0 for every network, wants the key)");
    command->add_option("--key-file", options->serve.key_file,
                        "Where the key is kept (default ~/.config/gaugeview/key)");
    command->add_flag("--new-key", options->serve.new_key,
                      "Make a new key, so browsers let in before must open the new address");
    command->add_option("--set", options->settings,
                        "Set a variable before the gauges start: TOKEN=VALUE or NAME=VALUE");
    command->add_option("--scenario", options->serve.scenario,
                        "Play a scenario file, or an example by name (cruise, engine_start...)");
    command->add_flag("--loop", options->serve.loop, "Play the scenario over and over");
    command->add_flag("--night", options->serve.night, "Start with night lighting");
    command
        ->add_option("--window", options->serve.panel.window, "The [WindowNN] section to run (0)")
        ->check(CLI::Range(0, 99));
    command->add_option("--modules", options->serve.panel.module_folder,
                        "Where module names are looked up");
    return [command, options] {
        if (*command) run_serve(*options);
    };
}

}  // namespace gaugeview
