// A feed's recording: what arrived, with its arrival times, so a flight
// can be replayed and filmed.
//
//     gaugeview feed recording 1
//     fields eng1_rpm,eng1_map_inhg,...         (the protocol's fields, in order)
//     0.000000 1282.0,7.24,53.9,...            (seconds from the start, the packet)
//     0.065550 1282.5,7.24,53.9,...
//
// Lines end with "\n". The times do not go back. A recording is read a
// line at a time through the bounded reader (never held whole); a line
// that is not a time and a packet, or whose time goes back (a recording
// cut short or edited by hand), is skipped and counted, and its packet,
// read as any packet is, may still be refused. A recording of another
// protocol's fields is refused whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "host/input/input_text.h"
#include "tools/feed/generic_protocol.h"

namespace feed {

inline constexpr std::string_view kRecordingFirstLine = "gaugeview feed recording 1";
inline constexpr std::string_view kRecordingFieldsWord = "fields";

struct RecordedPacket {
    double seconds = 0.0;
    std::string_view text;  // valid until the next read
};

class RecordingReader {
  public:
    // Opens the recording and checks its first two lines; throws
    // host::Error when it is not a recording of this protocol's fields.
    RecordingReader(const std::string& path, const GenericProtocol& protocol);

    // The next packet line; false after the last.
    bool next(RecordedPacket& packet);
    // Lines skipped: not a time and a packet, or a time going back.
    std::uint64_t bad_lines() const { return bad_lines_; }

  private:
    host::InputLines lines_;
    double last_seconds_ = 0.0;
    std::uint64_t bad_lines_ = 0;
};

// The time of the recording's last packet: its length. Reads it through.
double recording_length(const std::string& path, const GenericProtocol& protocol);

// Writes a recording as packets arrive, flushing as it goes; at the most a
// recording may hold (the bounded reader's cap, so that it can be read
// back), it stops, keeping what it has. The file is written in place: a
// recording stopped by a signal or a crash keeps every line flushed.
class RecordingWriter {
  public:
    // Creates or empties the file (a regular file; never through a
    // symbolic link) and writes the first two lines; throws host::Error.
    RecordingWriter(const std::string& path, const GenericProtocol& protocol,
                    std::uint64_t max_bytes);
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // Adds a packet (one line, without its line separator) that arrived
    // `seconds` after the recording began. False, writing nothing, once the
    // recording is full or a write failed (full() or failed() says which).
    bool add(double seconds, std::string_view packet);
    void flush();
    // Flushes and closes; false when a write failed.
    bool close();

    bool full() const { return full_; }
    bool failed() const { return failed_; }
    std::uint64_t packets() const { return packets_; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::FILE* file_ = nullptr;
    std::uint64_t max_bytes_;
    std::uint64_t bytes_ = 0;
    std::uint64_t packets_ = 0;
    double flushed_at_ = 0.0;
    bool full_ = false;
    bool failed_ = false;
};

}  // namespace feed
