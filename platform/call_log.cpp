// The call log: a ring of the most recent calls. Each call has a sequence
// number; the ring keeps the calls from `first` to `next`, each in the slot
// its distance from the last clear gives (mod the capacity). Once the ring
// is full, each call is written over the oldest in place. Clearing gives
// the calls' own memory back, so the log holds only what the calls since
// then need.
#include "platform/call_log.h"

#include <charconv>

namespace platform {
namespace {

struct Ring {
    std::vector<LoggedCall> slots;  // grows to kCallLogCapacity, then goes round
    std::uint64_t next = 0;         // the number the next call gets
    std::uint64_t first = 0;        // the oldest call kept
    std::uint64_t cleared_at = 0;   // the first call after the last clear
};

Ring ring;

LoggedCall& slot_of(std::uint64_t sequence) {
    return ring.slots[(sequence - ring.cleared_at) % kCallLogCapacity];
}

LoggedCall* kept(std::uint64_t sequence) {
    if (sequence < ring.first || sequence >= ring.next) return nullptr;
    return &slot_of(sequence);
}

template <typename Visit>
void for_each_kept(Visit visit) {
    for (std::uint64_t sequence = ring.first; sequence < ring.next; ++sequence) {
        visit(slot_of(sequence));
    }
}

}  // namespace

std::string LoggedCall::text() const {
    return (object.empty() ? "" : object + ".") + method + "(" + arguments + ")";
}

std::vector<LoggedCall> call_log() {
    std::vector<LoggedCall> calls;
    calls.reserve(ring.next - ring.first);
    for_each_kept([&](const LoggedCall& call) { calls.push_back(call); });
    return calls;
}

void clear_call_log() {
    ring.slots.clear();
    ring.first = ring.next;
    ring.cleared_at = ring.next;
}

std::uint64_t dropped_calls() {
    return ring.first - ring.cleared_at;
}

std::vector<std::string> call_texts() {
    std::vector<std::string> texts;
    texts.reserve(ring.next - ring.first);
    for_each_kept([&](const LoggedCall& call) { texts.push_back(call.text()); });
    return texts;
}

std::string pointer_text(const void* pointer) {
    if (pointer == nullptr) return "null";
    constexpr int kHex = 16;
    char text[2 + 2 * sizeof(std::uintptr_t)] = {'0', 'x'};
    const auto end =
        std::to_chars(text + 2, std::end(text), reinterpret_cast<std::uintptr_t>(pointer), kHex)
            .ptr;
    return std::string(text, end);
}

LogEntry::LogEntry(std::string_view object, std::string_view method, std::string_view arguments)
    : sequence_(ring.next) {
    if (ring.slots.size() < kCallLogCapacity) ring.slots.emplace_back();
    LoggedCall& call = slot_of(sequence_);
    call.object.assign(object);
    call.method.assign(method);
    call.arguments.assign(arguments);
    call.result = 0;
    ++ring.next;
    if (ring.next - ring.first > kCallLogCapacity) ring.first = ring.next - kCallLogCapacity;
}

std::int32_t LogEntry::returns(std::int32_t result) const {
    if (LoggedCall* call = kept(sequence_)) call->result = result;
    return result;
}

std::uint32_t LogEntry::returns_count(std::uint32_t count) const {
    if (LoggedCall* call = kept(sequence_)) call->result = count;
    return count;
}

void* LogEntry::returns_pointer(void* pointer) const {
    if (LoggedCall* call = kept(sequence_)) {
        call->result = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(pointer));
    }
    return pointer;
}

}  // namespace platform
