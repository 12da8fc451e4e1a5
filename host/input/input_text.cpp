/*
 * Turns the bytes of an InputFile into text, either one whole string or successive lines, reading
 * a block at a time. Both ways pass each new block through LineLengths and call finish() at the
 * end, so an overlong line throws before any of it is returned. Lines given by InputLines are
 * views into its buffer, which the next call may move or overwrite.
 */
#include "host/input/input_text.h"

#include <algorithm>

namespace host {
namespace {

// How much is read at a time.
constexpr std::size_t kBlock = 64 * kKibibyte;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view without_return(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

void drop_byte_order_mark(std::string_view& text) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
}

void LineLengths::take(std::string_view bytes) {
    const std::size_t longest = file_.kind().max_line;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view part = bytes.substr(0, end);
        length_ += part.size();
        // An empty part leaves the flag alone: when a "\r\n" is split between blocks, the "\r"
        // seen last in the earlier block still counts.
        if (!part.empty()) ends_with_return_ = part.back() == '\r';
        if (end == std::string_view::npos) {
            // A "\r" may yet end the line: one byte more is not yet too many.
            if (length_ > longest + 1) refuse();
            return;
        }
        end_line();
        bytes.remove_prefix(end + 1);
    }
}

void LineLengths::finish() {
    if (length_ > 0) end_line();
}

void LineLengths::end_line() {
    // With a limit of 4096, 4097 bytes ending in "\r" pass and 4097 without one are refused.
    if (length_ - (ends_with_return_ ? 1 : 0) > file_.kind().max_line) refuse();
    ++line_;
    length_ = 0;
    ends_with_return_ = false;
}

void LineLengths::refuse() const {
    const InputKind& kind = file_.kind();
    throw InputError(InputProblem::line_too_long,
                     file_.path() + ": line " + std::to_string(line_) + ": longer than " +
                         std::to_string(kind.max_line) + " bytes (the most a line of a " +
                         kind.name + " may be)");
}

std::string read_input_text(const std::string& path, const InputKind& kind) {
    InputFile file(path, kind);
    LineLengths lengths(file);
    std::string text;
    text.reserve(static_cast<std::size_t>(file.size_when_opened()));
    while (true) {
        const std::size_t had = text.size();
        text.resize(had + kBlock);
        const std::size_t got = file.read(text.data() + had, kBlock);
        text.resize(had + got);
        if (got == 0) break;
        lengths.take(std::string_view(text).substr(had));
    }
    lengths.finish();
    if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
    return text;
}

InputLines::InputLines(const std::string& path, const InputKind& kind) : file_(path, kind) {}

bool InputLines::next(std::string_view& line) {
    while (true) {
        const std::size_t end = buffer_.find('\n', scanned_);
        // Without a "\n", what remains is a line only once the file has ended; before that it may
        // be incomplete.
        if (end != std::string::npos || (ended_ && start_ < buffer_.size())) {
            const std::size_t stop = end != std::string::npos ? end : buffer_.size();
            line = without_return(std::string_view(buffer_).substr(start_, stop - start_));
            if (++number_ == 1) drop_byte_order_mark(line);
            // The minimum matters for a last line without "\n": stop is then the buffer's size,
            // and stop + 1 would lie past its end.
            start_ = scanned_ = std::min(stop + 1, buffer_.size());
            return true;
        }
        if (ended_) return false;
        // What was given is no longer needed: the line read next starts the buffer.
        buffer_.erase(0, start_);
        start_ = 0;
        // The search above found no "\n" in what is left, so the next one starts at the new bytes
        // and a long line is not scanned again for each block.
        scanned_ = buffer_.size();
        const std::size_t had = buffer_.size();
        buffer_.resize(had + kBlock);
        const std::size_t got = file_.read(buffer_.data() + had, kBlock);
        buffer_.resize(had + got);
        if (got == 0) {
            lengths_.finish();
            ended_ = true;
        } else {
            lengths_.take(std::string_view(buffer_).substr(had));
        }
    }
}

}  // namespace host
