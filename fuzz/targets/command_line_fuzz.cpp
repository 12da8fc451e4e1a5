// gaugeview's command line, fed any arguments (the input split at zero
// bytes): the line is parsed as gaugeview parses it, without running a
// command, and each argument also goes through the parsers the commands
// apply to their options (a click point, a variable setting). Refusals are
// CLI11's parse errors and host::Error; nothing else may escape.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/host_error.h"
#include "tools/gaugeview/command_line.h"
#include "tools/gaugeview/gauge_session.h"
#include "tools/gaugeview/settings.h"

namespace {

constexpr std::size_t kMaxArguments = 64;

std::vector<std::string> arguments_of(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments{"gaugeview"};
    std::string current;
    for (std::size_t i = 0; i < size && arguments.size() < kMaxArguments; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (!current.empty() && arguments.size() < kMaxArguments) arguments.push_back(current);
    return arguments;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> arguments = arguments_of(data, size);
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());

    gaugeview::CommandLine line;
    try {
        line.app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError&) {
    }

    for (std::size_t i = 1; i < arguments.size(); ++i) {
        try {
            gaugeview::parse_click(arguments[i]);
        } catch (const host::Error&) {
        }
        try {
            gaugeview::parse_settings({arguments[i]});
        } catch (const host::Error&) {
        }
    }
    return 0;
}
