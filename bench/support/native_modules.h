// Where a benchmark finds the panels it draws. The deliverables and their
// modules come from the tests' support (tests/support/deliverables.h).
#pragma once

#include <string>

namespace bench {

// The twin-engine panel's configuration.
std::string twin_panel_config();

}  // namespace bench
