// Where gaugeview finds what it runs: the native modules, the example panels
// and scenarios, the Windows modules. Always relative to the program's own
// file (/proc/self/exe), never through a path fixed when it was built, so a
// copied or moved installation runs its own modules.
//
// Installed (`cmake --install`), beside bin/gaugeview:
//     lib/gaugeview/                 the native modules (the platform library in platform/)
//     share/gaugeview/examples/      panels (twin_panel/, dual_engine/...) and scenarios/
//     share/gaugeview/gauges/        the Windows modules (.gau)
// In the build tree, from tools/gaugeview/gaugeview: the modules in gauges/
// and the examples in share/gaugeview/examples/ of the build folder.
#pragma once

#include <string>

namespace gaugeview {

struct ProgramFiles {
    std::string module_folder;   // native modules, looked up by deliverable name
    std::string example_folder;  // example panels and scenarios
};

// Found once, from where the program's file lies.
const ProgramFiles& program_files();

// The panel `serve` and `film` run when given none: the twin-engine panel.
std::string twin_panel_config();

// FlightGear's protocol and the mapping of its fields that a feed takes
// unless told otherwise (the examples' flightgear/).
std::string flightgear_protocol();
std::string flightgear_mapping();

}  // namespace gaugeview
