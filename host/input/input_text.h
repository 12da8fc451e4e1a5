// The text of an input file (host/input/input_file.h), whole or a line at
// a time, with every line held to its kind's longest (InputKind::max_line,
// not counting its "\n" or "\r\n"): a line over it is refused as soon as
// reading reaches past it,
//
//     PATH: line 3: longer than 4096 bytes (the most a line of a panel file may be)
//
// so neither form ever holds more than the file's kind allows, and the
// line form no more than about one line and one block of the file. A
// UTF-8 byte-order mark at the start of the file is left out of the text.
// Throws InputError. Native only (POSIX).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/input/input_file.h"
#include "host/input/input_kind.h"

namespace host {

// Leaves out a UTF-8 byte-order mark at the start of the text, as both
// forms below do: for a text that comes another way (a scenario sent by the
// live page).
void drop_byte_order_mark(std::string_view& text);

// Holds every line of a file to its kind's longest as the bytes arrive,
// block by block; both forms below read through one.
class LineLengths {
  public:
    explicit LineLengths(const InputFile& file) : file_(file) {}
    // The next bytes of the file; throws InputError for a line too long.
    void take(std::string_view bytes);
    // At the end of the file: the last line, if it has no "\n".
    void finish();

  private:
    void end_line();
    [[noreturn]] void refuse() const;

    const InputFile& file_;
    int line_ = 1;            // the line being read
    std::size_t length_ = 0;  // of it so far, a "\r" included
    bool ends_with_return_ = false;
};

// The whole file as it is (its line endings kept), for the small kinds.
std::string read_input_text(const std::string& path, const InputKind& kind);

// The file a line at a time, for a kind too large to hold whole (a feed
// recording):
//
//     host::InputLines lines(path, host::kFeedRecordingFile);
//     for (std::string_view line; lines.next(line);) use(lines.number(), line);
class InputLines {
  public:
    // Opens and checks the file; throws InputError.
    InputLines(const std::string& path, const InputKind& kind);

    // The next line without its line ending; false after the last. The
    // line stays valid until the next call. A last line without "\n" is
    // a line; an empty file has none.
    bool next(std::string_view& line);
    // The number of the line next() gave last, from 1.
    int number() const { return number_; }

  private:
    InputFile file_;
    LineLengths lengths_{file_};
    std::string buffer_;       // the rest of the line being read, and what follows
    std::size_t start_ = 0;    // where the next line starts in buffer_
    std::size_t scanned_ = 0;  // how far buffer_ is known to hold no "\n"
    bool ended_ = false;
    int number_ = 0;
};

}  // namespace host
