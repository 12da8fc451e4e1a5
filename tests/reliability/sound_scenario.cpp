/*
 * Plays one sound module through a list of phases in a single load: install, a phase per sound
 * click, then kill, with at most one fault armed in one phase. For each phase it keeps the
 * platform calls made and the frame shown, and after the unload it counts what was not given back.
 * A clean run's calls go through sound_library_occurrences to find the indices at which a later
 * run can fail a call. The fault settings, call log and sound clock belong to the platform and are
 * shared by the whole process, so runs must follow one another.
 */
#include "tests/reliability/sound_scenario.h"

#include <chrono>
#include <map>

#include "host/gauge/service_log.h"
#include "platform/dsound_control.h"
#include "platform/local_heap.h"
#include "platform/sound_clock.h"

namespace reliability {
namespace {

using namespace std::chrono_literals;

// Long enough for the click (5.76 ms) to have ended before the next phase.
constexpr auto kBetweenPhases = 10ms;
constexpr const char* kWaveResourceType = "#10";

// The centre of the index-th click area of the gauge's mouse list.
PIXPOINT click_area_centre(const host::Gauge& gauge, int index) {
    int seen = 0;
    for (const MOUSERECT* rect = gauge.mouse_list();
         rect != nullptr && rect->type != MOUSE_RECT_EOL; ++rect) {
        // Skipped areas do not use up an index: with a child area, one without a callback and
        // another child, index 1 is the third entry.
        if (rect->type != MOUSE_RECT_CHILD || rect->callback == nullptr) continue;
        if (seen++ == index) return {rect->x + rect->width / 2, rect->y + rect->height / 2};
    }
    return {-1, -1};
}

Phase install() {
    return {"install", [](host::Gauge& gauge) {
                gauge.install();
                gauge.initialize();
            }};
}

Phase kill() {
    return {"kill", [](host::Gauge& gauge) { gauge.kill(); }};
}

Phase click(const gauge_rows::SoundClick& click) {
    // The row is captured by copy because the action is stored in the scenario and runs after this
    // function has returned.
    return {click.name, [click](host::Gauge& gauge) {
                if (click.buffers_lost) platform::lose_all_sound_buffers();
                const PIXPOINT at = click_area_centre(gauge, click.area);
                gauge.click(at.x, at.y);
            }};
}

// The frame of the face's first child: the switch, or the selector.
int frame_of(host::Gauge& gauge) {
    // After a kill there may be no face to read; -1 keeps one frame per phase, so two runs' frames
    // compare position by position.
    if (!gauge.installed()) return -1;
    gauge.update();
    return gauge.icon_frame(gauge.face()->next_element[0]);
}

Leftovers leftovers(std::size_t blocks_before) {
    Leftovers left{.sound_buffers = platform::live_sound_buffers(),
                   .sound_devices = platform::live_sound_devices(),
                   .local_heap_blocks = platform::local_blocks_in_use() - blocks_before,
                   .objects_not_released = {}};
    // Later releases overwrite earlier ones, so results 2, 1, 0 for an object pass, while 2, 1
    // gets it reported.
    std::map<std::string, std::int64_t> last_release;
    for (const platform::LoggedCall& call : platform::call_log()) {
        if (call.method == "Release") last_release[call.object] = call.result;
    }
    for (const auto& [object, references] : last_release) {
        if (references != 0) left.objects_not_released.push_back(object);
    }
    return left;
}

}  // namespace

SoundScenario sound_scenario(const gauge_tests::Deliverable& deliverable) {
    SoundScenario scenario{.deliverable = deliverable.name, .phases = {install()}};
    for (const gauge_rows::SoundClick& sound_click : deliverable.rows().sound_clicks) {
        scenario.phases.push_back(click(sound_click));
    }
    // Kill must stay last and install first: the sweep takes the phases between them as the
    // clicks.
    scenario.phases.push_back(kill());
    return scenario;
}

RunRecord run_scenario(const SoundScenario& scenario, std::optional<FaultPoint> fault) {
    platform::clear_faults();
    platform::clear_call_log();
    platform::use_manual_sound_clock();
    // Counted before the module is opened, so blocks taken while it loads are charged to the run
    // too.
    const std::size_t blocks_before = platform::local_blocks_in_use();
    RunRecord record;
    std::vector<platform::LoggedCall> log_so_far;
    {
        auto gauge = host::Gauge::open(gauge_tests::module_path(scenario.deliverable));
        for (std::size_t i = 0; i < scenario.phases.size(); ++i) {
            const std::size_t log_start = platform::call_log().size();
            // Armed right before the action, so that the fault's count of calls starts with the
            // phase, as the occurrence indices do.
            if (fault && fault->phase == i) {
                platform::inject_fault(fault->fault, fault->after, fault->times);
            }
            scenario.phases[i].action(*gauge);
            // Disarmed before frame_of updates the gauge, so reading the position cannot itself
            // meet the fault.
            platform::clear_faults();
            // The log runs on through all phases, since leftovers needs it whole; with 40 calls
            // logged before a phase, its slice starts at entry 40. Copying before frame_of keeps
            // that update's calls out of the slice.
            const std::vector<platform::LoggedCall> log = platform::call_log();
            record.calls.emplace_back(log.begin() + static_cast<std::ptrdiff_t>(log_start),
                                      log.end());
            record.frames.push_back(frame_of(*gauge));
            platform::advance_sound_clock(kBetweenPhases);
        }
    }  // the module is unloaded here
    record.leftovers = leftovers(blocks_before);
    platform::clear_call_log();
    host::service_log().clear();
    return record;
}

const char* method_of(platform::Fault fault) {
    using platform::Fault;
    switch (fault) {
        case Fault::DirectSoundCreate:
            return "DirectSoundCreate";
        case Fault::SetCooperativeLevel:
            return "SetCooperativeLevel";
        case Fault::CreateSoundBuffer:
            return "CreateSoundBuffer";
        case Fault::DuplicateSoundBuffer:
            return "DuplicateSoundBuffer";
        case Fault::QueryInterface3D:
            return "QueryInterface";
        case Fault::Lock:
            return "Lock";
        case Fault::GetStatus:
            return "GetStatus";
        case Fault::Play:
            return "Play";
        case Fault::Restore:
            return "Restore";
        case Fault::LocalAlloc:
            return "LocalAlloc";
        case Fault::FindResource:
            return "FindResourceA";
        case Fault::LoadResource:
            return "LoadResource";
        case Fault::LockResource:
            return "LockResource";
        case Fault::SizeofResource:
            return "SizeofResource";
    }
    return "";
}

const std::vector<platform::Fault>& every_fault() {
    using platform::Fault;
    // A fault left out here is not swept, and its calls would be listed as having no fault to
    // inject.
    static const std::vector<Fault> faults = {
        Fault::DirectSoundCreate, Fault::SetCooperativeLevel,
        Fault::CreateSoundBuffer, Fault::DuplicateSoundBuffer,
        Fault::QueryInterface3D,  Fault::Lock,
        Fault::GetStatus,         Fault::Play,
        Fault::Restore,           Fault::LocalAlloc,
        Fault::FindResource,      Fault::LoadResource,
        Fault::LockResource,      Fault::SizeofResource,
    };
    return faults;
}

std::vector<int> sound_library_occurrences(const std::vector<platform::LoggedCall>& phase_calls,
                                           platform::Fault fault) {
    const std::string method = method_of(fault);
    std::vector<int> occurrences;
    int index = 0;
    bool wave_lookup = false;  // the resource calls that follow a lookup of a WAVE image
    for (const platform::LoggedCall& call : phase_calls) {
        if (call.method == "FindResourceA") {
            wave_lookup =
                call.arguments.size() >= 3 &&
                call.arguments.compare(call.arguments.size() - 3, 3, kWaveResourceType) == 0;
        }
        if (call.method != method) continue;
        const bool resource_call = method == "FindResourceA" || method == "LoadResource" ||
                                   method == "LockResource" || method == "SizeofResource";
        if (!resource_call || wave_lookup) occurrences.push_back(index);
        // Calls passed over still count, because the index becomes the number of calls to let
        // through before failing: lookups of a bitmap, a wave, a bitmap and a wave give 1 and 3.
        ++index;
    }
    return occurrences;
}

}  // namespace reliability
