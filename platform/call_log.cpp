// The call log, kept in order for the whole process.
#include "platform/call_log.h"

#include <cstdio>

namespace platform {
namespace {
std::vector<LoggedCall> entries;
}

std::string LoggedCall::text() const {
    return (object.empty() ? "" : object + ".") + method + "(" + arguments + ")";
}

std::vector<LoggedCall> call_log() {
    return entries;
}

void clear_call_log() {
    entries.clear();
}

std::vector<std::string> call_texts() {
    std::vector<std::string> texts;
    texts.reserve(entries.size());
    for (const LoggedCall& call : entries) texts.push_back(call.text());
    return texts;
}

std::string pointer_text(const void* pointer) {
    if (pointer == nullptr) return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%p", pointer);
    return text;
}

LogEntry::LogEntry(std::string object, const char* method, std::string arguments)
    : index_(entries.size()) {
    entries.push_back(LoggedCall{.object = std::move(object),
                                 .method = method,
                                 .arguments = std::move(arguments),
                                 .result = 0});
}

std::int32_t LogEntry::returns(std::int32_t result) const {
    if (index_ < entries.size()) entries[index_].result = result;
    return result;
}

std::uint32_t LogEntry::returns_count(std::uint32_t count) const {
    if (index_ < entries.size()) entries[index_].result = count;
    return count;
}

void* LogEntry::returns_pointer(void* pointer) const {
    if (index_ < entries.size()) {
        entries[index_].result =
            static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(pointer));
    }
    return pointer;
}

}  // namespace platform
