// A live feed's socket: FlightGear's packets as UDP datagrams, read on a
// thread of their own (the network side) and handed to the feed's inbox as
// they arrive, each read first (tools/feed/feed_packet.h), and, when asked,
// kept in a recording with its arrival time.
//
// It listens on the loopback address unless told otherwise. Bound beyond
// loopback, it takes packets only from the one address it is given (the
// machine FlightGear runs on); packets from anywhere else are counted and
// dropped. The socket's receive buffer is of a fixed size, so however many
// packets a flood sends, the bytes waiting stay under it: the kernel drops
// the rest, and of those read only the newest waits for the next tick.
// A recording's times are seconds since the first packet it keeps.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "tools/feed/feed_inbox.h"
#include "tools/feed/feed_recording.h"
#include "tools/feed/generic_protocol.h"

namespace live {

inline constexpr unsigned short kDefaultFeedPort = 5500;
// The socket's receive buffer: the most that waits unread.
inline constexpr int kFeedReceiveBufferBytes = 256 * 1024;

struct FeedListenOptions {
    std::string bind = "127.0.0.1";  // an address, or localhost
    unsigned short port = kDefaultFeedPort;
    std::string from;  // beyond loopback: the one address packets are taken from
};

// Whether an address (or "localhost") is this machine's loopback.
bool is_loopback_address(const std::string& address);

class FeedListener {
  public:
    // Binds; throws host::Error ("cannot listen for the feed on
    // 127.0.0.1:5500: Address already in use"), and for an address beyond
    // loopback without `from`. The protocol, inbox and recording (which may
    // be null) must outlive the listener. `warn` is called from the
    // listener's thread.
    FeedListener(const FeedListenOptions& options, const feed::GenericProtocol& protocol,
                 feed::FeedInbox& inbox, feed::RecordingWriter* recording,
                 std::function<void(const std::string&)> warn);
    ~FeedListener();  // stops the thread
    FeedListener(const FeedListener&) = delete;
    FeedListener& operator=(const FeedListener&) = delete;

    // "127.0.0.1:5500", with the port bound (for port 0, the one given).
    std::string where() const { return where_; }
    unsigned short port() const { return port_; }

  private:
    void run();
    using Clock = std::chrono::steady_clock;
    void take(std::string_view datagram, Clock::time_point arrival);

    const feed::GenericProtocol& protocol_;
    feed::FeedInbox& inbox_;
    feed::RecordingWriter* recording_;
    std::function<void(const std::string&)> warn_;
    int socket_ = -1;
    std::optional<std::string> from_;                  // the sender's address, as numbers
    std::optional<Clock::time_point> first_recorded_;  // the recording's time 0
    std::string where_;
    unsigned short port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace live
