// The kinds of file a command reads from its user, each with the most it
// may hold: its size, and the length of one line. A file over either is
// refused, by the reader, after reading no more than its size allows
// (host/input/input_file.h). The kind's name is how an error speaks of it:
// "larger than 1 MiB (the most a panel file may be)".
#pragma once

#include <cstddef>

namespace host {

struct InputKind {
    const char* name;       // "panel file", in "the most a panel file may be"
    std::size_t max_bytes;  // the whole file
    std::size_t max_line;   // one line, without its line ending
};

inline constexpr std::size_t kKibibyte = 1024;
inline constexpr std::size_t kMebibyte = 1024 * kKibibyte;

// A line of a panel file, a scenario or a feed mapping: written by hand,
// never near this long.
inline constexpr std::size_t kMaxTextLine = 4 * kKibibyte;
// A line of a feed recording: one moment of every variable fed.
inline constexpr std::size_t kMaxRecordingLine = 64 * kKibibyte;

inline constexpr InputKind kPanelFile{
    .name = "panel file", .max_bytes = 1 * kMebibyte, .max_line = kMaxTextLine};
inline constexpr InputKind kScenarioFile{
    .name = "scenario", .max_bytes = 64 * kKibibyte, .max_line = kMaxTextLine};
inline constexpr InputKind kFeedMappingFile{
    .name = "feed mapping", .max_bytes = 64 * kKibibyte, .max_line = kMaxTextLine};
// Read line by line (InputLines), never held whole.
inline constexpr InputKind kFeedRecordingFile{
    .name = "feed recording", .max_bytes = 256 * kMebibyte, .max_line = kMaxRecordingLine};

}  // namespace host
