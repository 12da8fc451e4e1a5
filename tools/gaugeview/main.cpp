// gaugeview: the command-line preview of the gauge modules.
//
//   gaugeview render MODULE [--set TOKEN=VALUE|NAME=VALUE]... [--click X,Y]...
//                           [--night] [--scale F] -o OUT.png [--record OUT.wav [--seconds N]]
//   gaugeview panel PANEL.cfg [--set ...]... [--night] [--scale F] [--window N] -o OUT.png
//   gaugeview info MODULE
//   gaugeview list
//   gaugeview sheet MODULE -o SHEET.png
//   gaugeview film SCENARIO [PANEL.cfg | MODULE...] -o FILM.webm
//   gaugeview serve [PANEL.cfg | MODULE...] [--port N] [--bind ADDR] ...
//
// Any problem is one line on standard error naming it ("gaugeview: ...");
// a usage error exits with 2, any other failure with 1. What a command
// writes is written whole or not at all (host/output/output_file.h).
#include <cstdio>
#include <new>

#include "tools/gaugeview/command_line.h"

int main(int argc, char** argv) {
    gaugeview::CommandLine line;
    if (const auto status = line.parse(argc, argv)) return *status;
    try {
        for (const gaugeview::Runner& run : line.runners) run();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "gaugeview: out of memory\n");
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gaugeview: %s\n", error.what());
        return 1;
    }
    return 0;
}
