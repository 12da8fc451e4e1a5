// The lines of a small text file a person writes (a scenario, a feed's
// mapping), as their readers take them: one at a time, numbered from 1,
// each without its `#` comment and line ending, cut into words at spaces
// and tabs, lines with no word left out; and the error that names the
// file and the line ("cruise: line 4: ...").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace run {

struct WrittenLine {
    int number = 0;
    std::vector<std::string_view> words;  // views into the text
};

class WrittenLines {
  public:
    explicit WrittenLines(std::string_view text) : text_(text) {}
    // The next line that holds a word; false after the last.
    bool next(WrittenLine& line);

  private:
    std::string_view text_;
    std::size_t at_ = 0;
    int number_ = 0;
};

// Throws host::Error with the file's name and the line's number before
// what is wrong.
class LineError {
  public:
    LineError(const std::string& name, int line)
        : where_(name + ": line " + std::to_string(line) + ": ") {}
    [[noreturn]] void fail(const std::string& what) const;

  private:
    std::string where_;
};

}  // namespace run
