// A file a command reads from its user: a panel file, a scenario, a feed's
// mapping or recording. Only a regular file is read, and never more of it
// than its kind allows (host/input/input_kind.h).
//
// The file is opened without waiting (O_NONBLOCK, so a FIFO with no writer
// cannot hold the command) and looked at (fstat) before a byte is read:
// anything but a regular file is refused by its kind, and a file larger
// than its kind allows is refused by its size. Reading checks the size
// again as it goes, so a file that grows meanwhile is refused after at
// most one byte past the limit. host/input/input_text.h reads the text,
// whole or line by line, checking the length of every line.
//
// Every refusal is an InputError, one line naming the path:
//
//     PATH: file not found
//     PATH: a FIFO, not a file          (a folder, a device, a socket)
//     PATH: not a regular file          (any other kind)
//     PATH: cannot be read: permission denied
//     PATH: larger than 1 MiB (the most a panel file may be)
//     PATH: line 3: longer than 4096 bytes (the most a line of a panel file may be)
//
// Native only (POSIX).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/host_error.h"
#include "host/input/input_kind.h"

namespace host {

// What was wrong with an input, for a caller that says it in its own words
// (a scenario that is neither a file nor an example).
enum class InputProblem { missing, not_a_file, unreadable, too_large, line_too_long };

class InputError : public Error {
  public:
    InputError(InputProblem problem, const std::string& message)
        : Error(message), problem_(problem) {}
    InputProblem problem() const { return problem_; }

  private:
    InputProblem problem_;
};

class InputFile {
  public:
    // Opens and checks the file; throws InputError.
    InputFile(const std::string& path, const InputKind& kind);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& path() const { return path_; }
    const InputKind& kind() const { return kind_; }
    // The size fstat gave when the file was opened.
    std::uint64_t size_when_opened() const { return size_when_opened_; }

    // Reads what comes next into `into`, at most `room` bytes; 0 at the
    // end of the file. Throws InputError when the file holds more than its
    // kind allows, or cannot be read.
    std::size_t read(char* into, std::size_t room);

  private:
    std::string path_;
    InputKind kind_;
    int descriptor_ = -1;
    std::uint64_t size_when_opened_ = 0;
    std::size_t taken_ = 0;
};

// A size as the errors write it: "1 MiB", "64 KiB", "100 bytes".
std::string size_text(std::size_t bytes);

}  // namespace host
