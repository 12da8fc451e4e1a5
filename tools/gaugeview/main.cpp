// gaugeview: the command-line preview of the gauge modules.
//
//   gaugeview render MODULE [--set TOKEN=VALUE|NAME=VALUE]... [--click X,Y]...
//                           [--night] [--scale F] -o OUT.png
//   gaugeview panel PANEL.cfg [--set ...]... [--night] [--scale F] -o OUT.png
//   gaugeview info MODULE
//   gaugeview serve [PANEL.cfg | MODULE...] [--port N] [--bind ADDR] ...
//
// Any problem is one line on standard error naming it, and a non-zero exit;
// a picture is written whole or not at all.
#include <cstdio>

#include "command_line.h"
#include "host/host_error.h"

int main(int argc, char** argv) {
    gaugeview::CommandLine line;
    try {
        line.app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return line.app.exit(error);
    }
    try {
        for (const gaugeview::Runner& run : line.runners) run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gaugeview: %s\n", error.what());
        return 1;
    }
    return 0;
}
