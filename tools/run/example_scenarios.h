// The example scenarios (examples/scenarios/*.txt), built into the program
// by the build so that a running panel reads nothing from disk for them,
// and those of them that fit a panel: an example fits when it reads against
// the panel's facts (parse_scenario), so that each of its clicks lands on a
// gauge the panel has.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace run {

// The examples by name ("cruise"), each its text.
using ExampleScenarios = std::map<std::string, std::string_view>;

const ExampleScenarios& example_scenarios();

struct PanelFacts;

// The examples that read against the panel.
ExampleScenarios examples_fitting(const ExampleScenarios& examples, const PanelFacts& panel);

}  // namespace run
