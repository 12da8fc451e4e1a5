// How the call log writes arguments: numbers in decimal, flags in hex,
// input pointers by address, output pointers as "out", names in quotes.
// Each argument is appended to the call's text in place.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

#include "platform/call_log.h"

namespace platform {

struct Hex {
    std::uint32_t value;
};
struct Out {
    const void* pointer;
};
struct Quoted {
    const char* text;  // a string, or a small number in a resource name's place
};

// Room for any integer the log writes, in decimal or in hex.
inline constexpr std::size_t kIntegerTextBytes = 24;

template <typename Integer>
void append_integer(std::string& text, Integer value, int base = 10) {
    char digits[kIntegerTextBytes];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, base).ptr;
    text.append(digits, end);
}

inline void append_argument(std::string& text, Hex hex) {
    constexpr int kHex = 16;
    text += "0x";
    append_integer(text, hex.value, kHex);
}
inline void append_argument(std::string& text, Out out) {
    text += out.pointer == nullptr ? "null" : "out";
}
inline void append_argument(std::string& text, Quoted quoted) {
    const auto value = reinterpret_cast<std::uintptr_t>(quoted.text);
    if ((value >> 16) == 0) {
        text += '#';
        append_integer(text, value);
        return;
    }
    text += '"';
    text += quoted.text;
    text += '"';
}
inline void append_argument(std::string& text, const void* pointer) {
    text += pointer_text(pointer);
}
inline void append_argument(std::string& text, const std::string& argument) {
    text += argument;
}
inline void append_argument(std::string& text, double value) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%g", value);
    text += digits;
}
template <typename Integer>
requires std::is_integral_v<Integer>
void append_argument(std::string& text, Integer value) {
    append_integer(text, value);
}

template <typename... Arguments>
std::string arguments(const Arguments&... values) {
    std::string text;
    bool first = true;
    const auto append = [&](const auto& value) {
        if (!first) text += ", ";
        first = false;
        append_argument(text, value);
    };
    (append(values), ...);
    return text;
}

}  // namespace platform
