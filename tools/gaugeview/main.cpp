// gaugeview: the command-line preview of the gauge modules.
//
//   gaugeview render MODULE [--set TOKEN=VALUE|NAME=VALUE]... [--click X,Y]...
//                           [--night] [--scale F] -o OUT.png
//   gaugeview panel PANEL.cfg [--set ...]... [--night] [--scale F] -o OUT.png
//   gaugeview info MODULE
//
// Any problem is one line on standard error naming it, and a non-zero exit;
// a picture is written whole or not at all.
#include <cstdio>
#include <vector>

#include "commands.h"
#include "host/host_error.h"

namespace gaugeview {

void warn(const std::string& message) {
    std::fprintf(stderr, "gaugeview: warning: %s\n", message.c_str());
}

}  // namespace gaugeview

int main(int argc, char** argv) {
    CLI::App app{"Preview of the gauge modules: draw a gauge or a panel, describe a module"};
    app.require_subcommand(1);
    const std::vector<gaugeview::Runner> runners = {
        gaugeview::add_render_command(app),
        gaugeview::add_panel_command(app),
        gaugeview::add_info_command(app),
    };
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }
    try {
        for (const gaugeview::Runner& run : runners) run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gaugeview: %s\n", error.what());
        return 1;
    }
    return 0;
}
