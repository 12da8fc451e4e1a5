// The call log: the Windows services and DirectSound methods called on the
// platform, in order, with their arguments and results, so a test can assert
// the exact calls a piece of code makes.
//
// The log keeps the most recent kCallLogCapacity calls in a ring and counts
// the older ones it drops, so a host that runs for hours without clearing it
// holds a fixed amount of memory for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/export.h"

namespace platform {

// How many calls the log keeps: far more than any one install, click or
// kill makes, so a test that clears the log before what it watches sees it all.
inline constexpr std::size_t kCallLogCapacity = 4096;

struct PLATFORM_EXPORT LoggedCall {
    std::string object;     // "device1", "buffer2"; empty for a free function
    std::string method;     // "Play", "FindResourceA"
    std::string arguments;  // "0, 0, 1"
    std::int64_t result;    // the HRESULT, count or pointer-as-number the call returned

    std::string text() const;  // "buffer2.Play(0, 0, 1)"
};

// The calls kept since the log was last cleared, oldest first.
PLATFORM_EXPORT std::vector<LoggedCall> call_log();
// Forgets the calls kept and the count of those dropped.
PLATFORM_EXPORT void clear_call_log();
// Calls made since the log was last cleared that it no longer keeps.
PLATFORM_EXPORT std::uint64_t dropped_calls();

// The calls' texts alone, for comparing sequences.
PLATFORM_EXPORT std::vector<std::string> call_texts();

// How the log writes a pointer argument: "null", or the address in hex.
PLATFORM_EXPORT std::string pointer_text(const void* pointer);

// The log's name for a live DirectSound object ("device1", "buffer3"), from any
// of its interfaces; empty for anything else.
PLATFORM_EXPORT std::string object_name(const void* object);

// Appends one call; the platform's own services use it. The result is
// written into the call's entry while the log still keeps it.
class LogEntry {
  public:
    LogEntry(std::string_view object, std::string_view method, std::string_view arguments);
    std::int32_t returns(std::int32_t result) const;
    std::uint32_t returns_count(std::uint32_t count) const;
    void* returns_pointer(void* pointer) const;

  private:
    std::uint64_t sequence_;  // the call's number among every call logged
};

}  // namespace platform
