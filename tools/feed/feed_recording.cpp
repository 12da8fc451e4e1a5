/*
 * Writes packets to a text file with their arrival times and reads them back in order. Both sides
 * build the second line with fields_line, which is how a reader tells that a recording belongs to
 * its protocol. The reader passes on the packet's text unparsed and checks only the time before
 * it. The writer counts its bytes against a cap and, once full or failed, takes no more packets.
 */
#include "tools/feed/feed_recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "host/host_error.h"
#include "host/input/input_kind.h"
#include "host/variables/name_matching.h"

namespace feed {
namespace {

// Flushed at least this often, in the recording's own time.
constexpr double kFlushEverySeconds = 0.2;
constexpr mode_t kRecordingMode = 0644;

// Joins the names with commas; the protocol parser allows no comma or space in a name, so the line
// reads only one way.
std::string fields_line(const GenericProtocol& protocol) {
    std::string line(kRecordingFieldsWord);
    line += ' ';
    for (std::size_t i = 0; i < protocol.fields.size(); ++i) {
        if (i > 0) line += ',';
        line += protocol.fields[i].name;
    }
    return line;
}

}  // namespace

// The two header lines are consumed here, so next() starts at the first packet.
RecordingReader::RecordingReader(const std::string& path, const GenericProtocol& protocol)
    : lines_(path, host::kFeedRecordingFile) {
    std::string_view line;
    if (!lines_.next(line) || line != kRecordingFirstLine) {
        throw host::Error(path + ": not a feed recording (its first line is not '" +
                          std::string(kRecordingFirstLine) + "')");
    }
    const std::string expected = fields_line(protocol);
    if (!lines_.next(line) || !host::same_without_case(line, expected)) {
        throw host::Error(path + ": line 2: the recording's fields are not those of the protocol " +
                          protocol.name + " (expected '" + expected.substr(0, 60) +
                          (expected.size() > 60 ? "...'" : "'") + ")");
    }
}

bool RecordingReader::next(RecordedPacket& packet) {
    for (std::string_view line; lines_.next(line);) {
        const std::size_t space = line.find(' ');
        double seconds = 0.0;
        // Without a space the whole line is parsed as the time, but the test below refuses it
        // anyway.
        const char* end = line.data() + (space == std::string_view::npos ? line.size() : space);
        const auto [stop, error] = std::from_chars(line.data(), end, seconds);
        // from_chars also reads "nan" and "inf", hence the test for finite: a nan would pass the
        // comparison with the last time. Equal times are accepted, negative ones are not, since
        // last_seconds_ starts at zero.
        if (space == std::string_view::npos || error != std::errc() || stop != end ||
            !std::isfinite(seconds) || seconds < last_seconds_) {
            ++bad_lines_;
            continue;
        }
        // Moved only by accepted lines, so a skipped line has no effect on which times may follow.
        last_seconds_ = seconds;
        packet = RecordedPacket{.seconds = seconds, .text = line.substr(space + 1)};
        return true;
    }
    return false;
}

// A recording with no packet lines has length 0.
double recording_length(const std::string& path, const GenericProtocol& protocol) {
    RecordingReader reader(path, protocol);
    double length = 0.0;
    for (RecordedPacket packet; reader.next(packet);) length = packet.seconds;
    return length;
}

RecordingWriter::RecordingWriter(const std::string& path, const GenericProtocol& protocol,
                                 std::uint64_t max_bytes)
    : path_(path), max_bytes_(max_bytes) {
    if (path.empty()) throw host::Error("the feed recording needs a file name");
    // O_TRUNC is left out so that nothing is emptied before the file is known to be regular.
    // O_NONBLOCK keeps the open from waiting on a pipe that has no reader, and O_NOFOLLOW makes a
    // symbolic link fail with ELOOP.
    const int descriptor = ::open(
        path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, kRecordingMode);
    if (descriptor < 0) {
        throw host::Error(path + ": cannot record into it: " +
                          (errno == ELOOP ? std::string("a symbolic link") : std::strerror(errno)));
    }
    struct stat status {};
    // Asks about the open descriptor, not the path, so the answer is about the very file that will
    // be written.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw host::Error(path + ": cannot record into it: not a regular file");
    }
    if (::ftruncate(descriptor, 0) != 0 || (file_ = ::fdopen(descriptor, "w")) == nullptr) {
        // Kept before close, which may change errno.
        const std::string reason = std::strerror(errno);
        ::close(descriptor);
        throw host::Error(path + ": cannot record into it: " + reason);
    }
    const std::string header =
        std::string(kRecordingFirstLine) + "\n" + fields_line(protocol) + "\n";
    // The flush makes a write error show now and not at some later packet. The destructor does not
    // run when a constructor throws, so the file is closed by hand.
    if (std::fputs(header.c_str(), file_) < 0 || std::fflush(file_) != 0) {
        std::fclose(file_);
        file_ = nullptr;
        throw host::Error(path + ": cannot record into it: " + std::strerror(errno));
    }
    bytes_ = header.size();
}

RecordingWriter::~RecordingWriter() {
    close();
}

bool RecordingWriter::add(double seconds, std::string_view packet) {
    if (file_ == nullptr || full_ || failed_) return false;
    char time[32];
    const int written = std::snprintf(time, sizeof(time), "%.6f ", seconds);
    // The time with its space, the packet and the newline: "0.065550 " and an 11-byte packet make
    // 9 + 11 + 1 = 21.
    const std::uint64_t size = static_cast<std::uint64_t>(written) + packet.size() + 1;
    // Checked before writing, so the cap never cuts a line. full_ stays set, so a later, shorter
    // packet cannot slip in after a gap.
    if (bytes_ + size > max_bytes_) {
        full_ = true;
        flush();
        return false;
    }
    if (std::fwrite(time, 1, static_cast<std::size_t>(written), file_) !=
            static_cast<std::size_t>(written) ||
        std::fwrite(packet.data(), 1, packet.size(), file_) != packet.size() ||
        std::fputc('\n', file_) == EOF) {
        failed_ = true;
        return false;
    }
    bytes_ += size;
    ++packets_;
    // Measured in arrival times: with packets every 0.06555 s from zero, the one at 0.2622 is the
    // first to flush.
    if (seconds - flushed_at_ >= kFlushEverySeconds) {
        flushed_at_ = seconds;
        flush();
    }
    return true;
}

void RecordingWriter::flush() {
    if (file_ != nullptr && std::fflush(file_) != 0) failed_ = true;
}

// May be called again: later calls only repeat the result. The destructor drops that result, so a
// caller who needs it must call this first.
bool RecordingWriter::close() {
    if (file_ == nullptr) return !failed_;
    flush();
    if (std::fclose(file_) != 0) failed_ = true;
    // Cleared even when fclose fails, as the stream may not be used after it.
    file_ = nullptr;
    return !failed_;
}

}  // namespace feed
