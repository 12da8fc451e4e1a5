/*
 * Cuts a text into lines of words, one line a call, keeping only a position and a line count in
 * between. The words are views, so the text must outlive them.
 */
#include "tools/run/written_lines.h"

#include <algorithm>

#include "host/host_error.h"

namespace run {
namespace {

// The words of a line, split at spaces and tabs.
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

}  // namespace

bool WrittenLines::next(WrittenLine& line) {
    while (at_ < text_.size()) {
        // On a last line without a newline, find gives npos and min brings it back to the text's
        // end; at_ then passes the end and the next call returns false.
        const std::size_t end = std::min(text_.find('\n', at_), text_.size());
        std::string_view text = text_.substr(at_, end - at_);
        at_ = end + 1;
        ++number_;
        if (const auto hash = text.find('#'); hash != std::string_view::npos) {
            text = text.substr(0, hash);
        }
        // words_of does not split at a carriage return, so one left here would stick to the last
        // word, or make a blank line count as holding a word.
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        line.words = words_of(text);
        line.number = number_;
        if (!line.words.empty()) return true;
    }
    return false;
}

void LineError::fail(const std::string& what) const {
    throw host::Error(where_ + what);
}

}  // namespace run
