// The call log: every Windows service and DirectSound method called on the
// platform, in order, with its arguments and result, so a test can assert
// the exact calls a piece of code makes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/export.h"

namespace platform {

struct PLATFORM_EXPORT LoggedCall {
    std::string object;     // "device1", "buffer2"; empty for a free function
    std::string method;     // "Play", "FindResourceA"
    std::string arguments;  // "0, 0, 1"
    std::int64_t result;    // the HRESULT, count or pointer-as-number the call returned

    std::string text() const;  // "buffer2.Play(0, 0, 1)"
};

PLATFORM_EXPORT std::vector<LoggedCall> call_log();
PLATFORM_EXPORT void clear_call_log();

// The calls' texts alone, for comparing sequences.
PLATFORM_EXPORT std::vector<std::string> call_texts();

// How the log writes a pointer argument: "null", or the address in hex.
PLATFORM_EXPORT std::string pointer_text(const void* pointer);

// The log's name for a live DirectSound object ("device1", "buffer3"), from any
// of its interfaces; empty for anything else.
PLATFORM_EXPORT std::string object_name(const void* object);

// Appends one call; the platform's own services use it.
class LogEntry {
  public:
    LogEntry(std::string object, const char* method, std::string arguments);
    std::int32_t returns(std::int32_t result) const;
    std::uint32_t returns_count(std::uint32_t count) const;
    void* returns_pointer(void* pointer) const;

  private:
    std::size_t index_;
};

}  // namespace platform
