// gaugeview list --scenarios, as a user runs it: every example scenario,
// each with the example panels it fits, the dual-engine dials fitting none
// of those that click a gauge they do not have; and a panel named instead.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What gaugeview writes on its standard output, with these arguments.
std::string gaugeview_output(const std::string& arguments) {
    const std::string command = std::string(GAUGEVIEW) + " " + arguments + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof(buffer), pipe.get()) != nullptr) output += buffer;
    return output;
}

// The line naming the example, its words after the name.
std::string fits_of(const std::string& output, const std::string& example) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first != example) continue;
        std::string rest;
        std::getline(words >> std::ws, rest);
        return rest;
    }
    return "(not listed)";
}

TEST(GaugeviewList, NamesEachExampleScenarioWithThePanelsItFits) {
    const std::string output = gaugeview_output("list --scenarios");
    struct Row {
        const char* example;
        const char* fits;
    };
    for (const Row row : {Row{"cold_and_dark", "dual_engine, twin_panel"},
                          Row{"cruise", "dual_engine, twin_panel"},
                          Row{"engine_failure", "dual_engine, twin_panel"},
                          Row{"take_off", "dual_engine, twin_panel"},
                          // They click the cabin switch or the fuel selector.
                          Row{"engine_start", "twin_panel"}, Row{"flight", "twin_panel"},
                          Row{"fuel_imbalance", "twin_panel"}}) {
        EXPECT_EQ(fits_of(output, row.example), row.fits) << output;
    }
    const std::string dual =
        gaugeview_output("list --scenarios --panel " + std::string(DUAL_PANEL_CONFIG));
    EXPECT_EQ(fits_of(dual, "cruise"), "dual_engine");
    EXPECT_EQ(fits_of(dual, "fuel_imbalance"), "(none of these)");
}

}  // namespace
