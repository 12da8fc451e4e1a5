// The soak: every module loaded, installed, initialized, updated, clicked
// (each of its click areas, or its face when it has none), killed and
// unloaded, over and over in one process. Nothing may leak (LeakSanitizer
// checks at exit in the sanitize build) and memory may not grow: after a
// few cycles to settle, the memory in use must stay where it was. Natively
// the platform must also be back to no DirectSound object and no local heap
// block after every cycle. GAUGE_SOAK_CYCLES sets the cycles per module (a
// short soak by default); natively every module runs, under Wine the two
// sound modules, with Wine's own DirectSound. Wine's DirectSound keeps two
// blocks of the process heap for every device made and released, so under
// Wine a module may leave as many heap blocks as the same number of bare
// devices leave, and not one more.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/gauge/gauge.h"
#include "host/gauge/service_log.h"
#include "tests/reliability/process_memory.h"
#include "tests/support/deliverables.h"

#if defined(_WIN32)
#include "platform/dsound.h"
#include "platform/win32.h"
#else
#include "platform/call_log.h"
#include "platform/dsound_control.h"
#include "platform/local_heap.h"
#endif

namespace reliability {
namespace {

#if defined(_WIN32)
constexpr int kShortSoak = 10;
// Committed memory moves by whole heap extensions of the system's own: room
// for that; the heap blocks are counted exactly.
constexpr std::uint64_t kAllowedGrowth = 2 * 1024 * 1024;
#else
constexpr int kShortSoak = 100;
constexpr std::uint64_t kAllowedGrowth = 64 * 1024;
#endif
constexpr int kSettlingCycles = 3;
// Blocks the system's sound threads may hold at the moment of counting: one
// device's worth. A module that kept a block a cycle would leave one per cycle.
constexpr long long kHeapBlocksInFlight = 2;
constexpr int kUpdatesPerCycle = 3;

int soak_cycles() {
    const char* text = std::getenv("GAUGE_SOAK_CYCLES");
    const int cycles = text != nullptr ? std::atoi(text) : 0;
    return cycles > 0 ? cycles : kShortSoak;
}

// Natively every module; under Wine those that play sounds, whose sound
// objects are the ones Wine's own DirectSound holds.
std::vector<std::string> soaked_modules() {
    std::vector<std::string> names;
    for (const gauge_tests::Deliverable& deliverable : gauge_tests::built_deliverables()) {
#if defined(_WIN32)
        if (!deliverable.plays_sound) continue;
#endif
        names.push_back(deliverable.name);
    }
    return names;
}

// Where to click: the centre of every click area, or of the face.
std::vector<PIXPOINT> click_points(const host::Gauge& gauge) {
    std::vector<PIXPOINT> points;
    for (const MOUSERECT* rect = gauge.mouse_list();
         rect != nullptr && rect->type != MOUSE_RECT_EOL; ++rect) {
        if (rect->type == MOUSE_RECT_CHILD && rect->callback != nullptr) {
            points.push_back({rect->x + rect->width / 2, rect->y + rect->height / 2});
        }
    }
    if (points.empty())
        points.push_back({gauge.face_size().width / 2, gauge.face_size().height / 2});
    return points;
}

// One cycle; the logs the host (and natively the platform) keep of every
// call are emptied, since they grow by design.
void cycle(const std::string& path) {
    {
        auto gauge = host::Gauge::open(path);
        gauge->install();
        gauge->initialize();
        for (int i = 0; i < kUpdatesPerCycle; ++i) gauge->update();
        for (const PIXPOINT& at : click_points(*gauge)) {
            gauge->click(at.x, at.y);
            gauge->update();
        }
        gauge->kill();
    }
    host::service_log().clear();
#if !defined(_WIN32)
    platform::clear_call_log();
#endif
}

// The process heap blocks a number of bare DirectSound devices, each made,
// given the cooperative level and released, leave behind: the system's own.
std::optional<long long> heap_blocks_left_by_devices(int devices) {
#if defined(_WIN32)
    const auto before = process_heap_blocks();
    for (int i = 0; i < devices; ++i) {
        IDirectSound* device = nullptr;
        if (FAILED(DirectSoundCreate(nullptr, &device, nullptr))) return std::nullopt;
        device->SetCooperativeLevel(GetActiveWindow(), DSSCL_NORMAL);
        device->Release();
    }
    const auto after = process_heap_blocks();
    if (before && after) return static_cast<long long>(*after) - static_cast<long long>(*before);
#else
    static_cast<void>(devices);
#endif
    return std::nullopt;
}

class Soak : public ::testing::TestWithParam<std::string> {};

TEST_P(Soak, LeavesNothingAndDoesNotGrow) {
    const std::string path = gauge_tests::module_path(GetParam());
    const int cycles = soak_cycles();
    for (int i = 0; i < kSettlingCycles; ++i) cycle(path);
    const auto blocks_left_by_system = heap_blocks_left_by_devices(cycles);
    const std::uint64_t settled = memory_in_use();
    const auto handles = open_handles();
    const auto heap_blocks = process_heap_blocks();

    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < cycles; ++i) {
        cycle(path);
#if !defined(_WIN32)
        ASSERT_EQ(platform::live_sound_buffers(), 0u) << "after cycle " << i;
        ASSERT_EQ(platform::live_sound_devices(), 0u) << "after cycle " << i;
        ASSERT_EQ(platform::local_blocks_in_use(), 0u) << "after cycle " << i;
#endif
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::uint64_t after = memory_in_use();
    const auto handles_after = open_handles();
    const auto heap_blocks_after = process_heap_blocks();

    const long long growth = static_cast<long long>(after) - static_cast<long long>(settled);
    std::printf("soak: %-18s %6d cycles, %8.2f ms a cycle, %s %llu -> %llu (%+lld)",
                GetParam().c_str(), cycles, 1000.0 * seconds / cycles, memory_measure(),
                static_cast<unsigned long long>(settled), static_cast<unsigned long long>(after),
                growth);
    if (handles && handles_after) std::printf(", handles %u -> %u", *handles, *handles_after);
    if (heap_blocks && heap_blocks_after) {
        std::printf(", process heap blocks %llu -> %llu",
                    static_cast<unsigned long long>(*heap_blocks),
                    static_cast<unsigned long long>(*heap_blocks_after));
        if (blocks_left_by_system) {
            std::printf(" (as many bare devices: %+lld)", *blocks_left_by_system);
        }
    }
    std::printf("\n");
    EXPECT_LE(growth, static_cast<long long>(kAllowedGrowth))
        << "memory grew over " << cycles << " cycles";
    if (handles && handles_after) {
        EXPECT_LE(*handles_after, *handles) << "handles left open";
    }
    if (heap_blocks && heap_blocks_after) {
        const long long left =
            static_cast<long long>(*heap_blocks_after) - static_cast<long long>(*heap_blocks);
        EXPECT_LE(left, blocks_left_by_system.value_or(0) + kHeapBlocksInFlight)
            << "process heap blocks left beyond what the system's DirectSound keeps";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryModule, Soak, ::testing::ValuesIn(soaked_modules()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
}  // namespace reliability
