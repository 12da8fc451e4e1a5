// Where a benchmark finds what the native build made.
#pragma once

#include <string>
#include <vector>

namespace bench {

// Every deliverable the build made, in the order the build declares them.
std::vector<std::string> deliverables();
// The native module of a deliverable.
std::string module_path(const std::string& deliverable);
// The twin-engine panel's configuration.
std::string twin_panel_config();

}  // namespace bench
