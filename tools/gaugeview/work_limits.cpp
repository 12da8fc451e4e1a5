/*
 * Words the refusal of overlong work and registers the option that lifts it, both writing seconds
 * through the same formatter.
 */
#include "tools/gaugeview/work_limits.h"

#include <cmath>
#include <cstdio>

#include "host/host_error.h"
#include "host/output/output_file.h"
#include "tools/gaugeview/option_checks.h"

namespace gaugeview {

void add_max_seconds_option(CLI::App& command, double& max_seconds, const std::string& what) {
    command
        .add_option("--max-seconds", max_seconds,
                    "The longest " + what + " made without asking (" +
                        seconds_text(kDefaultMaxSeconds) + " s)")
        ->type_name("SECONDS")
        ->check(positive_number());
}

void check_work_length(const std::string& subject, const std::string& kind, double seconds,
                       std::uint64_t bytes, double max_seconds) {
    // A length equal to the limit passes: 3600 s under 3600 is made.
    if (seconds <= max_seconds) return;
    // Rounded up so that the limit suggested covers the work: 4000.2 s suggests 4001.
    throw host::Error(subject + ": a " + kind + " of " + seconds_text(seconds) + " s (about " +
                      host::byte_size_text(bytes) + ") is longer than the " +
                      seconds_text(max_seconds) + " s allowed; give --max-seconds " +
                      seconds_text(std::ceil(seconds)) + " to make it");
}

std::string seconds_text(double seconds) {
    // Fifteen significant digits, sign, point and exponent fit well inside 32 characters.
    char text[32];
    std::snprintf(text, sizeof(text), "%.15g", seconds);
    return text;
}

}  // namespace gaugeview
