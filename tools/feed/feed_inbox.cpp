/*
 * Passes packets from the network side to the simulation through a single slot, newest_, which put
 * fills and advance empties. One mutex guards the slot, the source name, the counts and the
 * arrival rate, so a status is one consistent snapshot.
 */
#include "tools/feed/feed_inbox.h"

namespace feed {

FeedInbox::FeedInbox(std::string source) : source_(std::move(source)) {}

void FeedInbox::name_source(std::string source) {
    std::lock_guard lock(mutex_);
    source_ = std::move(source);
}

double FeedInbox::seconds_at(Clock::time_point time) const {
    return std::chrono::duration<double>(time - started_).count();
}

void FeedInbox::put(std::vector<double> values, Clock::time_point arrival) {
    std::lock_guard lock(mutex_);
    // A packet still waiting here was never taken. Thus packets equals applied plus superseded,
    // plus one while a packet waits.
    if (newest_) ++counts_.superseded;
    newest_ = std::move(values);
    ++counts_.packets;
    rate_.arrived(seconds_at(arrival));
}

void FeedInbox::refuse(PacketProblem problem) {
    std::lock_guard lock(mutex_);
    ++counts_.refused[static_cast<std::size_t>(problem)];
}

void FeedInbox::from_elsewhere() {
    std::lock_guard lock(mutex_);
    ++counts_.from_elsewhere;
}

std::optional<std::vector<double>> FeedInbox::advance(double) {
    std::lock_guard lock(mutex_);
    std::optional<std::vector<double>> taken;
    // The swap empties the slot, so a packet is applied once and later ticks get nothing until
    // another arrives.
    taken.swap(newest_);
    if (taken) ++counts_.applied;
    return taken;
}

FeedStatus FeedInbox::status() const {
    std::lock_guard lock(mutex_);
    const double now = seconds_at(Clock::now());
    const std::optional<double> since = rate_.since_last(now);
    return FeedStatus{.source = source_,
                      .packets_per_second = rate_.per_second(now),
                      .seconds_since_packet = since,
                      .lost = !since || *since > kLostAfterSeconds,
                      .ended = false,
                      .counts = counts_};
}

}  // namespace feed
