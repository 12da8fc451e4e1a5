// The platform's call log: it keeps the most recent calls, oldest first, and
// counts the ones it has dropped, so a host that never clears it holds a
// bounded amount of memory.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "tests/sound/sound_fixture.h"

namespace sound_test {
namespace {

// A call the log tells apart by its number: a lookup of resource #number.
void look_up(std::size_t number) {
    FindResourceA(nullptr, MAKEINTRESOURCEA(number), RT_RCDATA);
}

std::string lookup_text(std::size_t number) {
    return "FindResourceA(null, #" + std::to_string(number) + ", #10)";
}

class CallLog : public SoundTest {};

TEST_F(CallLog, KeepsEveryCallUpToItsCapacity) {
    for (std::size_t i = 0; i < platform::kCallLogCapacity; ++i) look_up(i);
    const std::vector<std::string> texts = platform::call_texts();
    ASSERT_EQ(texts.size(), platform::kCallLogCapacity);
    EXPECT_EQ(texts.front(), lookup_text(0));
    EXPECT_EQ(texts.back(), lookup_text(platform::kCallLogCapacity - 1));
    EXPECT_EQ(platform::dropped_calls(), 0u);
}

TEST_F(CallLog, KeepsTheMostRecentCallsInOrderAndCountsTheDropped) {
    constexpr std::size_t kBeyond = 1000;
    const std::size_t made = 2 * platform::kCallLogCapacity + kBeyond;
    for (std::size_t i = 0; i < made; ++i) look_up(i);

    const std::vector<std::string> texts = platform::call_texts();
    ASSERT_EQ(texts.size(), platform::kCallLogCapacity);
    const std::size_t oldest = made - platform::kCallLogCapacity;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(texts[i], lookup_text(oldest + i)) << "kept call " << i;
    }
    EXPECT_EQ(platform::dropped_calls(), oldest);
    // Each kept call has its own result: FindResourceA found nothing.
    for (const platform::LoggedCall& call : platform::call_log()) ASSERT_EQ(call.result, 0);
}

TEST_F(CallLog, ClearingForgetsTheCallsAndTheDroppedCount) {
    for (std::size_t i = 0; i < platform::kCallLogCapacity + 1; ++i) look_up(i);
    ASSERT_EQ(platform::dropped_calls(), 1u);
    platform::clear_call_log();
    EXPECT_TRUE(platform::call_log().empty());
    EXPECT_EQ(platform::dropped_calls(), 0u);

    look_up(7);
    EXPECT_EQ(platform::call_texts(), std::vector<std::string>{lookup_text(7)});
}

// The result of a call is written into its own entry after the ring has
// gone round, not into an older call's place.
TEST_F(CallLog, ResultsLandInTheirOwnEntryOnceTheRingHasGoneRound) {
    for (std::size_t i = 0; i < platform::kCallLogCapacity + 3; ++i) look_up(i);
    void* block = LocalAlloc(LMEM_ZEROINIT, 8);
    ASSERT_NE(block, nullptr);
    LocalFree(block);
    const std::vector<platform::LoggedCall> log = platform::call_log();
    ASSERT_EQ(log.size(), platform::kCallLogCapacity);
    const platform::LoggedCall& allocation = log[log.size() - 2];
    EXPECT_EQ(allocation.method, "LocalAlloc");
    EXPECT_EQ(allocation.result,
              static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(block)));
    EXPECT_EQ(log.back().method, "LocalFree");
    EXPECT_EQ(log.back().result, 0);
    EXPECT_EQ(log.front().text(), lookup_text(5));
}

}  // namespace
}  // namespace sound_test
