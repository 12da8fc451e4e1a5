// The fault sweep: every platform call the sound library makes, failed one at
// a time, in each phase of a run of each sound module (install, each click,
// kill), through the native DirectSound's fault injection. Each call that
// can fail is failed at each of its occurrences in the phase, once, and then
// with every later call of its kind in the phase failing too. Whatever
// fails, the module must not crash, must leave no DirectSound buffer or
// device, no reference and no local heap block behind once killed and
// unloaded, and must show the same switch or selector position after every
// phase as the run without faults. The table of points covered is printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "tests/reliability/sound_scenario.h"
#include "tests/support/deliverables.h"

namespace reliability {
namespace {

using platform::Fault;

// Platform calls whose results the sound library does not use and for which
// the platform has no fault: they are made, and listed, but cannot fail.
std::map<std::string, int> calls_without_fault(const std::vector<platform::LoggedCall>& calls) {
    std::set<std::string> failable;
    for (Fault fault : every_fault()) failable.insert(method_of(fault));
    std::map<std::string, int> counts;
    for (const platform::LoggedCall& call : calls) {
        if (failable.count(call.method) == 0) ++counts[call.method];
    }
    return counts;
}

std::string point_text(const SoundScenario& scenario, const FaultPoint& point) {
    return scenario.deliverable + ", " + scenario.phases[point.phase].name + ": " +
           method_of(point.fault) + " failing after " + std::to_string(point.after) +
           (point.times == platform::kEveryTime ? " calls, every time" : " calls, once");
}

bool nothing_left(const Leftovers& left) {
    return left.sound_buffers == 0 && left.sound_devices == 0 && left.local_heap_blocks == 0 &&
           left.objects_not_released.empty();
}

std::string describe(const Leftovers& left) {
    std::string text = std::to_string(left.sound_buffers) + " sound buffers, " +
                       std::to_string(left.sound_devices) + " devices and " +
                       std::to_string(left.local_heap_blocks) + " local heap blocks left";
    for (const std::string& object : left.objects_not_released) {
        text += "; " + object + " last released with references left";
    }
    return text;
}

// True when the faulted run kept the state and gave everything back.
bool expect_unharmed(const RunRecord& faulted, const RunRecord& clean, const std::string& where) {
    const bool same_state = faulted.frames == clean.frames;
    const bool clean_end = nothing_left(faulted.leftovers);
    EXPECT_TRUE(same_state) << where << ": the switch or selector shows another position";
    EXPECT_TRUE(clean_end) << where << ": " << describe(faulted.leftovers);
    return same_state && clean_end;
}

struct SweepRow {
    std::string phase;
    std::string call;
    std::size_t occurrences;
    int runs;
    int failures;
};

void print_table(const std::string& deliverable, const std::vector<SweepRow>& rows,
                 const std::vector<std::pair<std::string, std::string>>& unfailable) {
    std::printf("\nFault sweep of %s: calls of the sound library failed, by phase\n",
                deliverable.c_str());
    std::printf("%-30s %-22s %11s %5s  %s\n", "phase", "call", "occurrences", "runs", "outcome");
    for (const SweepRow& row : rows) {
        std::printf("%-30s %-22s %11zu %5d  %s\n", row.phase.c_str(), row.call.c_str(),
                    row.occurrences, row.runs,
                    row.failures == 0 ? "same state, nothing left" : "FAILED");
    }
    for (const auto& [phase, calls] : unfailable) {
        std::printf("%-30s made, without a fault to inject: %s\n", phase.c_str(), calls.c_str());
    }
}

class FaultSweep : public ::testing::TestWithParam<gauge_tests::Deliverable> {};

TEST_P(FaultSweep, EveryFailingCallLeavesTheSameStateAndNothingBehind) {
    const SoundScenario scenario = sound_scenario(GetParam());
    const RunRecord clean = run_scenario(scenario, std::nullopt);
    ASSERT_TRUE(nothing_left(clean.leftovers))
        << scenario.deliverable << " without faults: " << describe(clean.leftovers);
    ASSERT_EQ(clean.frames.size(), scenario.phases.size());

    std::vector<SweepRow> rows;
    std::vector<std::pair<std::string, std::string>> unfailable;
    std::map<std::string, std::set<std::string>> covered;  // phase -> calls failed there
    for (std::size_t phase = 0; phase < scenario.phases.size(); ++phase) {
        const std::string& phase_name = scenario.phases[phase].name;
        for (Fault fault : every_fault()) {
            const std::vector<int> occurrences =
                sound_library_occurrences(clean.calls[phase], fault);
            if (occurrences.empty()) continue;
            std::vector<FaultPoint> points;
            for (int after : occurrences) {
                points.push_back({.phase = phase, .fault = fault, .after = after, .times = 1});
            }
            points.push_back({.phase = phase,
                              .fault = fault,
                              .after = occurrences.front(),
                              .times = platform::kEveryTime});
            SweepRow row{.phase = phase_name,
                         .call = method_of(fault),
                         .occurrences = occurrences.size(),
                         .runs = 0,
                         .failures = 0};
            for (const FaultPoint& point : points) {
                const std::string where = point_text(scenario, point);
                ++row.runs;
                if (!expect_unharmed(run_scenario(scenario, point), clean, where)) ++row.failures;
            }
            covered[phase_name].insert(row.call);
            rows.push_back(row);
        }
        std::string made;
        for (const auto& [method, count] : calls_without_fault(clean.calls[phase])) {
            made += method + " x" + std::to_string(count) + " ";
        }
        if (!made.empty()) unfailable.emplace_back(phase_name, made);
    }

    // Kill makes no call that can fail; with every fault armed it still gives all back.
    for (Fault fault : every_fault()) {
        const FaultPoint point{.phase = scenario.phases.size() - 1,
                               .fault = fault,
                               .after = 0,
                               .times = platform::kEveryTime};
        expect_unharmed(run_scenario(scenario, point), clean, point_text(scenario, point));
    }
    print_table(scenario.deliverable, rows, unfailable);

    // The sweep reaches what it is meant to: the whole install, the plays of
    // every click, and restoring and refilling a lost buffer.
    const std::set<std::string> install_calls = {
        "DirectSoundCreate", "SetCooperativeLevel", "FindResourceA",
        "LoadResource",      "LockResource",        "SizeofResource",
        "LocalAlloc",        "CreateSoundBuffer",   "Lock",
        "QueryInterface"};
    EXPECT_EQ(covered[scenario.phases.front().name], install_calls);
    for (std::size_t phase = 1; phase + 1 < scenario.phases.size(); ++phase) {
        const std::string& name = scenario.phases[phase].name;
        EXPECT_TRUE(covered[name].count("GetStatus") && covered[name].count("Play")) << name;
        if (name.find("buffers lost") != std::string::npos) {
            EXPECT_TRUE(covered[name].count("Restore") && covered[name].count("Lock")) << name;
        }
    }
}

std::vector<gauge_tests::Deliverable> sound_deliverables() {
    std::vector<gauge_tests::Deliverable> found;
    for (const gauge_tests::Deliverable& deliverable : gauge_tests::built_deliverables()) {
        if (deliverable.plays_sound) found.push_back(deliverable);
    }
    return found;
}

INSTANTIATE_TEST_SUITE_P(SoundModules, FaultSweep, ::testing::ValuesIn(sound_deliverables()),
                         [](const ::testing::TestParamInfo<gauge_tests::Deliverable>& info) {
                             return std::string(info.param.name);
                         });

// Every gauge that plays sounds has the clicks that play them, and only those.
TEST(SoundClickRows, GivenForEveryGaugeThatPlaysSounds) {
    for (const gauge_tests::Deliverable& deliverable : gauge_tests::built_deliverables()) {
        EXPECT_EQ(deliverable.plays_sound, !deliverable.rows().sound_clicks.empty())
            << deliverable.name;
    }
}

}  // namespace
}  // namespace reliability
