// The host variables of the two engines: every token of the second (right)
// engine is the first (left) engine's plus kSecondEngineTokenOffset. Used by
// both gauge families that show the two engines on one dial.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kSecondEngineTokenOffset = 35;

// The token of the second engine's variable that matches the first engine's.
constexpr std::uint32_t second_engine_token(std::uint32_t first_engine_token) {
    return first_engine_token + kSecondEngineTokenOffset;
}
