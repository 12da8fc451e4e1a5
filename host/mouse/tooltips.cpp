/*
 * Finds a help id's text by an exact match in a small constant table. The views returned point at
 * string literals, so callers may keep them as long as the program runs.
 */
#include "host/mouse/tooltips.h"

namespace host {
namespace {

struct Tooltip {
    std::uint32_t help_id;
    std::string_view text;
};

constexpr Tooltip kTooltips[] = {
    {0xA005, "Radio compass"},     {0xA020, "Tachometer"},
    {0xA021, "Manifold pressure"}, {0xA022, "Oil temperature"},
    {0xA023, "Oil pressure"},      {0xA032, "Cylinder head temperature"},
    {0xA036, "Suction"},           {0xA426, "Radio magnetic indicator"},
    {0xA604, "Fuel quantity"},
};

}  // namespace

std::optional<std::string_view> tooltip_text(std::uint32_t help_id) {
    for (const Tooltip& tooltip : kTooltips) {
        if (tooltip.help_id == help_id) return tooltip.text;
    }
    return std::nullopt;
}

}  // namespace host
