// The injected faults: per kind, how many calls still pass and how many fail.
#include "platform/faults.h"

#include <array>

namespace platform {
namespace {

// Decides call by call whether an injected fault strikes. A schedule first uses up its passes,
// then fails calls until failures_left reaches zero; a negative count does not run down.
struct Schedule {
    int passes_left = 0;
    int failures_left = 0;  // kEveryTime: without end
};

// SizeofResource must stay the last enumerator, because its value sets the array's size.
constexpr std::size_t kFaultKinds = static_cast<std::size_t>(Fault::SizeofResource) + 1;
std::array<Schedule, kFaultKinds> schedules;
Schedule lock_split;
std::uint32_t split_first_region = 0;

bool fires(Schedule& schedule) {
    if (schedule.failures_left == 0) return false;
    // With 2 passes and 1 failure, two calls pass, the third fails and the fourth passes.
    if (schedule.passes_left > 0) {
        --schedule.passes_left;
        return false;
    }
    if (schedule.failures_left > 0) --schedule.failures_left;
    return true;
}

}  // namespace

void inject_fault(Fault fault, int after, int times) {
    schedules[static_cast<std::size_t>(fault)] =
        Schedule{.passes_left = after, .failures_left = times};
}

void split_locks(std::uint32_t first_region_bytes, int after, int times) {
    lock_split = Schedule{.passes_left = after, .failures_left = times};
    split_first_region = first_region_bytes;
}

void clear_faults() {
    schedules.fill(Schedule{});
    lock_split = Schedule{};
    split_first_region = 0;
}

bool fault_fires(Fault fault) {
    return fires(schedules[static_cast<std::size_t>(fault)]);
}

std::uint32_t lock_split_fires() {
    return fires(lock_split) ? split_first_region : 0;
}

}  // namespace platform
