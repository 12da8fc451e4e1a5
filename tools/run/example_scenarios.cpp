/*
 * Builds the table of built-in scenarios once, on first use, and picks out those a panel can play
 * by parsing each against the panel's facts and dropping the ones that throw.
 */
#include "tools/run/example_scenarios.h"

#include "host/host_error.h"
#include "tools/run/embedded_files.h"
#include "tools/run/panel_facts.h"
#include "tools/run/scenario.h"

namespace run {

const ExampleScenarios& example_scenarios() {
    static const ExampleScenarios examples = [] {
        ExampleScenarios found;
        for (const EmbeddedFile& file : scenario_files()) {
            std::string name(file.name);
            if (name.ends_with(".txt")) name.resize(name.size() - 4);
            // The text stays a view of the embedded bytes, and "cruise.txt" is filed as "cruise";
            // of two equal names emplace keeps the first.
            found.emplace(name, file.bytes);
        }
        return found;
    }();
    return examples;
}

ExampleScenarios examples_fitting(const ExampleScenarios& examples, const PanelFacts& panel) {
    ExampleScenarios fitting;
    for (const auto& [name, text] : examples) {
        try {
            parse_scenario(text, name, panel);
            fitting.emplace(name, text);
        } catch (const host::Error&) {
            // It names something the panel does not have.
        }
    }
    return fitting;
}

}  // namespace run
