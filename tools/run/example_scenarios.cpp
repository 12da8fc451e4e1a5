#include "tools/run/example_scenarios.h"

#include "tools/run/embedded_files.h"

namespace run {

const ExampleScenarios& example_scenarios() {
    static const ExampleScenarios examples = [] {
        ExampleScenarios found;
        for (const EmbeddedFile& file : scenario_files()) {
            std::string name(file.name);
            if (name.ends_with(".txt")) name.resize(name.size() - 4);
            found.emplace(name, file.bytes);
        }
        return found;
    }();
    return examples;
}

}  // namespace run
