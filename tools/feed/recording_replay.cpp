/*
 * Plays a recording as a packet source: each advance moves the time on, decodes the packets that
 * have come due and gives back the newest. One packet is read ahead, so that its time can be held
 * against the replay's; when none is left, a looping replay opens the recording again and any
 * other ends. Arrivals are timed across passes, so the status measures rate and silence on one
 * running clock.
 */
#include "tools/feed/recording_replay.h"

#include "tools/feed/file_name.h"

namespace feed {
namespace {

// A packet this close after the time reached is due: the time is a sum of
// ticks, which in binary falls a hair short of the moments they add up to.
constexpr double kSameMoment = 1e-9;

}  // namespace

RecordingReplay::RecordingReplay(std::string path, const GenericProtocol& protocol, bool loop)
    : path_(std::move(path)),
      source_("recording " + file_name(path_)),
      protocol_(protocol),
      loop_(loop) {
    length_ = recording_length(path_, protocol_);
    reader_ = std::make_unique<RecordingReader>(path_, protocol_);
    read_next();
}

bool RecordingReplay::read_next() {
    RecordedPacket packet;
    if (!reader_->next(packet)) {
        pending_.reset();
        return false;
    }
    pending_ = packet;
    return true;
}

void RecordingReplay::take_due(std::optional<std::vector<double>>& newest) {
    // A long tick can bring several packets due: each one read counts, and a newer one replaces
    // the one before. A refused packet leaves the newest as it was.
    while (pending_ && pending_->seconds <= time_ + kSameMoment) {
        PacketProblem problem{};
        if (auto values = read_packet(pending_->text, protocol_, problem)) {
            if (newest) ++counts_.superseded;
            newest = std::move(values);
            ++counts_.packets;
            // In the second pass of a 60 s recording, a packet at 0.5 s arrives at 60.5, so the
            // rate's time does not fall back at the loop.
            rate_.arrived(passes_time_ + pending_->seconds);
        } else {
            ++counts_.refused[static_cast<std::size_t>(problem)];
        }
        read_next();
    }
}

std::optional<std::vector<double>> RecordingReplay::advance(double seconds) {
    std::optional<std::vector<double>> newest;
    if (ended_) return newest;
    time_ += seconds;
    take_due(newest);
    if (!pending_) {
        // With a length of 10 s, a tick reaching 10.03 begins the next pass at 0.03. A recording
        // of no length is not restarted.
        if (loop_ && length_ > 0.0 && time_ > length_ + kSameMoment) {
            // Start again from the first packet: the time past the end is
            // the next pass's.
            earlier_bad_lines_ += reader_->bad_lines();
            reader_ = std::make_unique<RecordingReader>(path_, protocol_);
            passes_time_ += length_;
            time_ -= length_;
            read_next();
            take_due(newest);
        } else if (!loop_) {
            ended_ = true;
        }
    }
    if (newest) ++counts_.applied;
    return newest;
}

std::uint64_t RecordingReplay::bad_lines() const {
    return earlier_bad_lines_ + reader_->bad_lines();
}

FeedStatus RecordingReplay::status() const {
    const double now = passes_time_ + time_;
    const std::optional<double> since = rate_.since_last(now);
    FeedCounts counts = counts_;
    counts.bad_lines = bad_lines();
    return FeedStatus{.source = source_,
                      .packets_per_second = rate_.per_second(now),
                      .seconds_since_packet = since,
                      .lost = !ended_ && (!since || *since > kLostAfterSeconds),
                      .ended = ended_,
                      .counts = counts};
}

}  // namespace feed
