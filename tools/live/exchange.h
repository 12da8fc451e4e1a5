// What passes between the simulation thread and the network thread. Every
// way across is bounded: commands wait in a queue of fixed capacity (a full
// queue refuses), replies likewise, and frames, values and sound are boards
// that keep only the newest (frames, values) or a fixed ring (sound), so a
// slow side never makes the other's memory grow; the views screens ask for
// are at most kMaxViews (view_registry.h), each with a frame board of its own.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/live/frame_board.h"
#include "tools/live/view_registry.h"
#include "tools/live/wire_format.h"

namespace live {

using ClientId = std::uint64_t;

// A queue that holds at most `capacity` items: push refuses when full.
template <typename Item>
class BoundedQueue {
  public:
    explicit BoundedQueue(std::size_t capacity) : capacity_(capacity) {}

    bool push(Item item) {
        std::lock_guard lock(mutex_);
        if (items_.size() >= capacity_) return false;
        items_.push_back(std::move(item));
        return true;
    }
    // Everything queued, oldest first.
    std::deque<Item> take_all() {
        std::lock_guard lock(mutex_);
        std::deque<Item> taken;
        taken.swap(items_);
        return taken;
    }
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return items_.size();
    }

  private:
    mutable std::mutex mutex_;
    std::deque<Item> items_;
    std::size_t capacity_;
};

struct Inbound {
    ClientId client;
    std::optional<std::uint64_t> id;
    Command command;
};

struct Outbound {
    ClientId client;
    std::string text;
};

// The newest text of a kind of broadcast (the values, the panel's state),
// with a version that moves on at each change.
class TextBoard {
  public:
    void publish(std::string text);
    // The text, if its version is newer than `seen` (which it then updates).
    std::optional<std::shared_ptr<const std::string>> newer_than(std::uint64_t& seen) const;

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<const std::string> text_;
    std::uint64_t version_ = 0;
};

// Sound chunks as the mixer made them: a ring of the newest, each numbered.
struct SoundChunk {
    std::uint64_t sequence;
    std::shared_ptr<const std::vector<std::uint8_t>> message;  // the audio socket's message
};

class SoundBoard {
  public:
    explicit SoundBoard(std::size_t capacity) : capacity_(capacity) {}
    void publish(std::shared_ptr<const std::vector<std::uint8_t>> message);
    // Chunks numbered after `seen`, oldest first (those still in the ring);
    // `seen` moves to the newest.
    std::vector<SoundChunk> after(std::uint64_t& seen) const;
    std::uint64_t newest_sequence() const;

  private:
    mutable std::mutex mutex_;
    std::deque<SoundChunk> chunks_;
    std::uint64_t next_ = 1;
    std::size_t capacity_;
};

inline constexpr std::size_t kCommandQueueCapacity = 256;
// Every command is answered at most once, so replies never outnumber commands.
inline constexpr std::size_t kReplyQueueCapacity = kCommandQueueCapacity;
inline constexpr std::size_t kSoundRingChunks = 64;

struct Exchange {
    BoundedQueue<Inbound> commands{kCommandQueueCapacity};
    BoundedQueue<Outbound> replies{kReplyQueueCapacity};
    FrameBoard frames;   // the panel at its own size
    ViewRegistry views;  // the views screens asked for besides
    TextBoard values;    // {"type":"values",...}
    TextBoard state;     // {"type":"state",...}
    SoundBoard sound{kSoundRingChunks};

    // The simulation waits on this between ticks; a command wakes it.
    std::mutex wake_mutex;
    std::condition_variable wake_simulation;
    void command_arrived() { wake_simulation.notify_one(); }

    // Set by the network side: called (from the simulation thread) when
    // something was published. It must not block.
    std::function<void()> wake_network;
    void published() {
        if (wake_network) wake_network();
    }
};

}  // namespace live
