// A sound module driven through a fixed run of phases (install, clicks,
// kill) by the panel host over the native DirectSound, with one fault of
// the platform armed for the length of one phase. What a run records: the
// switch or selector frame after each phase, the platform calls each phase
// made, and what was left once the module was killed and unloaded.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/gauge/gauge.h"
#include "platform/call_log.h"
#include "platform/faults.h"
#include "tests/support/deliverables.h"

namespace reliability {

struct Phase {
    std::string name;
    std::function<void(host::Gauge&)> action;
};

struct SoundScenario {
    std::string deliverable;
    std::vector<Phase> phases;  // the first installs, the last kills
};

// Install, the clicks the deliverable's rows give, kill.
SoundScenario sound_scenario(const gauge_tests::Deliverable& deliverable);

// A fault of one kind, armed for one phase: it lets `after` calls of its kind
// pass and fails the next `times` (platform::kEveryTime: all the rest).
struct FaultPoint {
    std::size_t phase;
    platform::Fault fault;
    int after;
    int times;
};

struct Leftovers {
    std::size_t sound_buffers = 0;
    std::size_t sound_devices = 0;
    std::size_t local_heap_blocks = 0;              // beyond those out before the run
    std::vector<std::string> objects_not_released;  // last Release left references
};

struct RunRecord {
    std::vector<int> frames;                               // after each phase
    std::vector<std::vector<platform::LoggedCall>> calls;  // made in each phase
    Leftovers leftovers;
};

RunRecord run_scenario(const SoundScenario& scenario, std::optional<FaultPoint> fault);

// The log's name of the calls a fault kind fails.
const char* method_of(platform::Fault fault);
// Every fault kind of the platform.
const std::vector<platform::Fault>& every_fault();

// The calls of one phase made by the sound library, as indices among the
// calls of their method in that phase: resource calls made for the host's
// bitmaps are left out.
std::vector<int> sound_library_occurrences(const std::vector<platform::LoggedCall>& phase_calls,
                                           platform::Fault fault);

}  // namespace reliability
