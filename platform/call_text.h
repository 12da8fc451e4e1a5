// How the call log writes arguments: numbers in decimal, flags in hex,
// input pointers by address, output pointers as "out", names in quotes.
#pragma once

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

inline std::string argument_text(Hex hex) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(hex.value));
    return text;
}
inline std::string argument_text(Out out) {
    return out.pointer == nullptr ? "null" : "out";
}
inline std::string argument_text(Quoted quoted) {
    const auto value = reinterpret_cast<std::uintptr_t>(quoted.text);
    if ((value >> 16) == 0) return "#" + std::to_string(value);
    return "\"" + std::string(quoted.text) + "\"";
}
inline std::string argument_text(const void* pointer) {
    return pointer_text(pointer);
}
inline std::string argument_text(const std::string& text) {
    return text;
}
inline std::string argument_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}
template <typename Integer>
requires std::is_integral_v<Integer> std::string argument_text(Integer value) {
    return std::to_string(value);
}

template <typename... Arguments>
std::string arguments(const Arguments&... values) {
    std::string text;
    ((text += (text.empty() ? "" : ", ") + argument_text(values)), ...);
    return text;
}

}  // namespace platform
