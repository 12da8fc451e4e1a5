// The tooltip texts behind the help ids the gauges name.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

// Nothing for help id 0 and for ids the host has no text for.
std::optional<std::string_view> tooltip_text(std::uint32_t help_id);

}  // namespace host
