// The fixture of the sound tests: a clean platform (no faults, an empty call
// log, a clock that moves only when told) and, at
// the end of every test, proof that nothing was left behind: no DirectSound
// device or buffer alive and no local heap block still out.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/call_log.h"
#include "platform/dsound_control.h"
#include "platform/faults.h"
#include "platform/local_heap.h"
#include "platform/sound_clock.h"

namespace sound_test {

class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::clear_faults();
        platform::clear_call_log();
        platform::use_manual_sound_clock();
        blocks_before_ = platform::local_blocks_in_use();
        buffers_before_ = platform::live_sound_buffers();
        devices_before_ = platform::live_sound_devices();
    }

    void TearDown() override {
        platform::clear_faults();
        EXPECT_EQ(platform::live_sound_buffers(), buffers_before_)
            << "a sound buffer was left alive";
        EXPECT_EQ(platform::live_sound_devices(), devices_before_)
            << "a sound device was left alive";
        EXPECT_EQ(platform::local_blocks_in_use(), blocks_before_) << "a heap block was left out";
        EXPECT_TRUE(every_release_reached_zero());
    }

    // Each object released during the test saw its last Release return 0.
    static ::testing::AssertionResult every_release_reached_zero() {
        std::map<std::string, std::int64_t> last_release;
        for (const platform::LoggedCall& call : platform::call_log()) {
            if (call.method == "Release") last_release[call.object] = call.result;
        }
        for (const auto& [object, count] : last_release) {
            if (count != 0) {
                return ::testing::AssertionFailure()
                       << object << " was last released with " << count << " references left";
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The log's calls by text, optionally only those of one method.
    static std::vector<std::string> calls_named(const std::string& method) {
        std::vector<std::string> texts;
        for (const platform::LoggedCall& call : platform::call_log()) {
            if (call.method == method) texts.push_back(call.text());
        }
        return texts;
    }

    static std::vector<std::string> methods() {
        std::vector<std::string> names;
        for (const platform::LoggedCall& call : platform::call_log()) {
            names.push_back(call.object.empty() ? call.method : call.object + "." + call.method);
        }
        return names;
    }

  private:
    std::size_t blocks_before_ = 0;
    std::size_t buffers_before_ = 0;
    std::size_t devices_before_ = 0;
};

}  // namespace sound_test
