// The example scenarios (examples/scenarios/*.txt), built into the program
// by the build so that a running panel reads nothing from disk for them.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace run {

// The examples by name ("cruise"), each its text.
using ExampleScenarios = std::map<std::string, std::string_view>;

const ExampleScenarios& example_scenarios();

}  // namespace run
