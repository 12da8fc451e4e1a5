#include "command_line.h"

#include <cstdio>

namespace gaugeview {

CommandLine::CommandLine()
    : app("Preview of the gauge modules: draw a gauge or a panel, describe a module, run a panel "
          "live") {
    app.require_subcommand(1);
    runners = {
        add_render_command(app),
        add_panel_command(app),
        add_info_command(app),
        add_sheet_command(app),
        add_serve_command(app),
    };
}

void warn(const std::string& message) {
    std::fprintf(stderr, "gaugeview: warning: %s\n", message.c_str());
}

}  // namespace gaugeview
