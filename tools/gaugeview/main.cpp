// gaugeview: the command-line preview of the gauge modules.
//
//   gaugeview render MODULE [--set NAME=VALUE]... [--click X,Y]... [--night] [--scale F]
//                           -o OUT.png [--record OUT.wav [--seconds N]] [--max-seconds N]
//   gaugeview panel PANEL.cfg [--set ...]... [--night] [--scale F] [--window N] -o OUT.png
//   gaugeview info MODULE
//   gaugeview list
//   gaugeview sheet MODULE -o SHEET.png
//   gaugeview film SCENARIO [PANEL.cfg | MODULE...] -o FILM.webm [--max-seconds N]
//   gaugeview serve [PANEL.cfg | MODULE...] [--port N] [--bind ADDR] ...
//
// Any problem is one line on standard error naming it ("gaugeview: ...");
// a usage error exits with 2, any other failure with 1, and so does a run
// whose standard output could not be written. What a command writes is
// written whole or not at all (host/output/output_file.h).
#include <cstdio>
#include <new>

#include "tools/gaugeview/command_line.h"
#include "tools/gaugeview/standard_streams.h"

namespace {

int run(const gaugeview::CommandLine& line) {
    try {
        for (const gaugeview::Runner& run : line.runners) run();
    } catch (const gaugeview::UsageError& error) {
        return gaugeview::usage_error(error.command() + ": " + error.what(), error.command());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "gaugeview: out of memory\n");
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gaugeview: %s\n", error.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    gaugeview::hold_closed_standard_streams();
    gaugeview::CommandLine line;
    const auto parsed = line.parse(argc, argv);
    return gaugeview::finish_standard_output(parsed ? *parsed : run(line));
}
