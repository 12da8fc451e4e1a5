/*
 * Implements the boards on which readers keep their own place in `seen`, so one reader's progress
 * doesn't affect another's.
 */
#include "tools/live/exchange.h"

namespace live {

void TextBoard::publish(std::string text) {
    // Allocated before locking, so readers wait only for a pointer swap.
    auto shared = std::make_shared<const std::string>(std::move(text));
    std::lock_guard lock(mutex_);
    text_ = std::move(shared);
    ++version_;
}

std::optional<std::shared_ptr<const std::string>> TextBoard::newer_than(std::uint64_t& seen) const {
    std::lock_guard lock(mutex_);
    if (version_ == seen || !text_) return std::nullopt;
    seen = version_;
    return text_;
}

void SoundBoard::publish(std::shared_ptr<const std::vector<std::uint8_t>> message) {
    std::lock_guard lock(mutex_);
    chunks_.push_back(SoundChunk{.sequence = next_++, .message = std::move(message)});
    while (chunks_.size() > capacity_) chunks_.pop_front();
}

std::vector<SoundChunk> SoundBoard::after(std::uint64_t& seen) const {
    std::lock_guard lock(mutex_);
    std::vector<SoundChunk> found;
    for (const SoundChunk& chunk : chunks_) {
        if (chunk.sequence > seen) found.push_back(chunk);
    }
    // Jumps to the newest even when chunks were dropped: with 5 to 68 held, a reader at 2 gets
    // those and misses 3 and 4.
    if (!chunks_.empty()) seen = chunks_.back().sequence;
    return found;
}

std::uint64_t SoundBoard::newest_sequence() const {
    std::lock_guard lock(mutex_);
    // 0 before the first chunk, since numbering starts at 1.
    return next_ - 1;
}

}  // namespace live
