// A feed's recording played back as its packets arrived, at the run's own
// time: in a live panel, ticks come 18 a second and the recording plays at
// its own pace; in a film, at the film's. At each tick the newest packet
// due is taken and held until the next (no interpolation, so no needle
// sweeps the long way across 0/360). Looping starts again from the first
// packet once the last is due.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/feed/feed_recording.h"
#include "tools/feed/packet_source.h"

namespace feed {

class RecordingReplay : public PacketSource {
  public:
    // Opens the recording (throws host::Error as RecordingReader does).
    RecordingReplay(std::string path, const GenericProtocol& protocol, bool loop);

    std::optional<std::vector<double>> advance(double seconds) override;
    FeedStatus status() const override;

    // The time of the last packet.
    double length() const { return length_; }
    // Recording lines that held no packet, over every pass.
    std::uint64_t bad_lines() const;

  private:
    void take_due(std::optional<std::vector<double>>& newest);
    bool read_next();

    std::string path_;
    std::string source_;  // as the page names it
    const GenericProtocol& protocol_;
    bool loop_;
    double length_ = 0.0;
    std::unique_ptr<RecordingReader> reader_;
    // Read, not yet due; its text is the reader's line, which stays valid
    // until read_next reads the next.
    std::optional<RecordedPacket> pending_;
    double time_ = 0.0;         // since the recording's start, this pass
    double passes_time_ = 0.0;  // of the passes before this one
    bool ended_ = false;
    std::uint64_t earlier_bad_lines_ = 0;
    FeedCounts counts_;
    ArrivalRate rate_;
};

}  // namespace feed
