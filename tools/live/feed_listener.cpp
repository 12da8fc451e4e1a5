/*
 * Receives feed packets over UDP on its own thread and passes each one to the inbox, and to the
 * recording if there is one. The constructor does everything that can be refused, from reading
 * addresses to binding, and starts the thread last. The loop in run drops packets from other
 * senders, then oversized ones, and gives the rest to take, which parses, delivers and records
 * them. The destructor sets a flag that the loop notices between receives, joins the thread, and
 * only then closes the socket.
 */
#include "tools/live/feed_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "host/host_error.h"
#include "host/input/input_kind.h"

namespace live {
namespace {

// How often the thread looks up from the socket to see whether to stop.
constexpr int kWakeMilliseconds = 100;

// The address as numbers ("localhost" is 127.0.0.1), or none.
std::optional<sockaddr_storage> address_of(const std::string& text, unsigned short port,
                                           socklen_t& length) {
    // inet_pton reads numeric addresses only, so no name is ever looked up; "localhost" is the one
    // word accepted, and it means IPv4.
    const std::string numbers = text == "localhost" ? "127.0.0.1" : text;
    sockaddr_storage address{};
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (::inet_pton(AF_INET, numbers.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        // bind needs the length of the address family in use, not that of the larger storage.
        length = sizeof(sockaddr_in);
        return address;
    }
    if (::inet_pton(AF_INET6, numbers.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        length = sizeof(sockaddr_in6);
        return address;
    }
    return std::nullopt;
}

std::string numbers_of(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&address)->sin_addr, text,
                    sizeof(text));
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6*>(&address)->sin6_addr;
        // An IPv6 socket can report an IPv4 sender in mapped form. Writing its last four bytes as
        // plain IPv4 lets it match a sender address given that way.
        if (IN6_IS_ADDR_V4MAPPED(&v6)) {
            ::inet_ntop(AF_INET, &v6.s6_addr[12], text, sizeof(text));
        } else {
            ::inet_ntop(AF_INET6, &v6, text, sizeof(text));
        }
    }
    return text;
}

unsigned short port_of(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
    }
    return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
}

}  // namespace

bool is_loopback_address(const std::string& text) {
    socklen_t length = 0;
    const auto address = address_of(text, 0, length);
    if (!address) return false;
    if (address->ss_family == AF_INET) {
        const auto bits = ntohl(reinterpret_cast<const sockaddr_in*>(&*address)->sin_addr.s_addr);
        // The whole 127 block counts as loopback, not just 127.0.0.1.
        return (bits >> 24) == 127;
    }
    return IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6*>(&*address)->sin6_addr);
}

FeedListener::FeedListener(const FeedListenOptions& options, const feed::GenericProtocol& protocol,
                           feed::FeedInbox& inbox, feed::RecordingWriter* recording,
                           std::function<void(const std::string&)> warn)
    : protocol_(protocol), inbox_(inbox), recording_(recording), warn_(std::move(warn)) {
    const std::string where = options.bind + ":" + std::to_string(options.port);
    socklen_t length = 0;
    const auto address = address_of(options.bind, options.port, length);
    if (!address) throw host::Error("cannot listen for the feed on " + where + ": not an address");
    // Beyond loopback a sender must be named. On loopback from_ stays empty, even if options.from
    // is set, and run then skips the sender test.
    if (!is_loopback_address(options.bind)) {
        socklen_t from_length = 0;
        if (options.from.empty()) {
            throw host::Error("the feed listens beyond this machine on " + where +
                              ": say which machine sends it (--feed-from ADDRESS)");
        }
        const auto from = address_of(options.from, 0, from_length);
        if (!from) throw host::Error("--feed-from " + options.from + ": not an address");
        // Stored in the spelling numbers_of gives, because run compares text: two ways of writing
        // one IPv6 address must come out alike.
        from_ = numbers_of(*from);
    }
    socket_ = ::socket(address->ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        throw host::Error("cannot listen for the feed on " + where + ": " + std::strerror(errno));
    }
    const int buffer = kFeedReceiveBufferBytes;
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof(buffer));
    // Makes recvfrom return after 100 ms without a packet. Without this a quiet feed would keep
    // the thread blocked and the destructor waiting in join.
    const timeval wake{.tv_sec = 0, .tv_usec = kWakeMilliseconds * 1000};
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &wake, sizeof(wake));
    if (::bind(socket_, reinterpret_cast<const sockaddr*>(&*address), length) != 0) {
        // The reason is saved first because close may change errno. The close is needed here since
        // a constructor that throws never reaches the destructor.
        const std::string reason = std::strerror(errno);
        ::close(socket_);
        throw host::Error("cannot listen for the feed on " + where + ": " + reason);
    }
    // Asks the socket for its port, because port 0 lets the system choose one.
    sockaddr_storage bound{};
    socklen_t bound_length = sizeof(bound);
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&bound), &bound_length);
    port_ = port_of(bound);
    where_ = options.bind + ":" + std::to_string(port_);
    // Last, because run uses the socket and from_ as soon as it starts.
    thread_ = std::thread([this] { run(); });
}

FeedListener::~FeedListener() {
    // Flag, join, close, in that order: the thread may still be in recvfrom, so the descriptor
    // must stay open until it has ended.
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (socket_ >= 0) ::close(socket_);
}

void FeedListener::run() {
    std::vector<char> datagram(feed::kMaxPacketBytes + 1);
    while (!stopping_) {
        sockaddr_storage sender{};
        socklen_t sender_length = sizeof(sender);
        // MSG_TRUNC returns the datagram's full length even when it was cut to fit the buffer,
        // which is how oversized packets are recognised below.
        const ssize_t size = ::recvfrom(socket_, datagram.data(), datagram.size(), MSG_TRUNC,
                                        reinterpret_cast<sockaddr*>(&sender), &sender_length);
        if (size < 0) continue;  // woken to look at stopping_, or interrupted
        if (from_ && numbers_of(sender) != *from_) {
            inbox_.from_elsewhere();
            continue;
        }
        // Must come before the view is built: a longer size would reach past the end of the
        // buffer.
        if (static_cast<std::size_t>(size) > feed::kMaxPacketBytes) {
            inbox_.refuse(feed::PacketProblem::too_large);
            continue;
        }
        take(std::string_view(datagram.data(), static_cast<std::size_t>(size)), Clock::now());
    }
}

void FeedListener::take(std::string_view datagram, Clock::time_point arrival) {
    feed::PacketProblem problem{};
    std::optional<std::vector<double>> values = feed::read_packet(datagram, protocol_, problem);
    if (!values) {
        inbox_.refuse(problem);
        return;
    }
    // Delivery comes before recording, so a full or failed recording doesn't hold values back from
    // the inbox.
    inbox_.put(std::move(*values), arrival);
    // A recording that has already ended is passed over here, so its warning isn't repeated for
    // each later packet.
    if (recording_ == nullptr || recording_->full() || recording_->failed()) return;
    std::string_view line = datagram;
    // One trailing separator is removed if present; a packet sent without one is recorded as it
    // came.
    if (line.ends_with(protocol_.line_separator)) {
        line.remove_suffix(protocol_.line_separator.size());
    }
    // A recording's times start at its first packet.
    if (!first_recorded_) first_recorded_ = arrival;
    // Times are in seconds: the first packet gets 0, one arriving 250 ms later 0.25.
    if (!recording_->add(std::chrono::duration<double>(arrival - *first_recorded_).count(), line)) {
        warn_(recording_->full()
                  ? recording_->path() + ": the feed recording reached " +
                        std::to_string(host::kFeedRecordingFile.max_bytes / host::kMebibyte) +
                        " MiB, the most a recording may hold: recording stopped, what it holds is "
                        "kept"
                  : recording_->path() + ": cannot write the feed recording: recording stopped");
    }
}

}  // namespace live
