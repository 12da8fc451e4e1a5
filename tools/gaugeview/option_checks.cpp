/*
 * Builds the CLI11 validators that test an option's text while the command line is parsed. Each
 * returns an empty string for a good value and otherwise the message to show. They read the text
 * without changing it, so the conversion into the option's variable stays with CLI11.
 */
#include "tools/gaugeview/option_checks.h"

#include <charconv>
#include <cmath>
#include <string>

namespace gaugeview {
namespace {

// No description: the help shows the option's type name alone.
constexpr const char* kNoDescription = "";

}  // namespace

CLI::Validator positive_number() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = 0.0;
            // Without the finite test "inf" would pass, since it converts and is above zero.
            if (CLI::detail::lexical_cast(text, value) && std::isfinite(value) && value > 0.0) {
                return {};
            }
            return "'" + text + "' is not a finite number above zero";
        },
        kNoDescription);
}

CLI::Validator whole_number_from(long lowest, long highest) {
    return CLI::Validator(
        [lowest, highest](std::string& text) -> std::string {
            long value = 0;
            // from_chars stops at the first character it cannot use, so the end is compared too:
            // "80x" yields 80 but is refused. A value too large for long sets the error.
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), value);
            if (!text.empty() && error == std::errc() && end == text.data() + text.size() &&
                value >= lowest && value <= highest) {
                return {};
            }
            return "'" + text + "' is not a whole number from " + std::to_string(lowest) + " to " +
                   std::to_string(highest);
        },
        kNoDescription);
}

CLI::Validator output_name() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return text.empty() ? "an empty name names no file" : std::string();
        },
        kNoDescription);
}

}  // namespace gaugeview
