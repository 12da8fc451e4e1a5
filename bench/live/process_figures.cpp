/*
 * Nothing is kept between calls: processor and idle times are running totals, so a caller reads
 * one twice and divides the difference by the time between. Totals from /proc come in clock ticks
 * and are turned into seconds here.
 */
#include "bench/live/process_figures.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace bench_live {
namespace {

double ticks_per_second() {
    return static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

double processor_seconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(file, text);
    // The command's name, in parentheses, may hold spaces: count from after it.
    const auto close = text.rfind(')');
    // An unreadable file leaves text empty, so a process that has gone reads as 0 instead of
    // throwing.
    if (close == std::string::npos) return 0.0;
    // Steps over the parenthesis and the space after it, so the first word read is field 3.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Fields 3 to 13, then utime (14) and stime (15).
    for (int skipped = 3; skipped <= 13; ++skipped) fields >> field;
    double user = 0.0;
    double system = 0.0;
    fields >> user >> system;
    return (user + system) / ticks_per_second();
}

double own_processor_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::uint64_t resident_kib(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(file, line)) {
        // stoull skips the blanks and stops at the unit: "VmRSS:  5120 kB" gives 5120.
        if (line.starts_with("VmRSS:")) return std::stoull(line.substr(6));
    }
    return 0;
}

double idle_seconds() {
    std::ifstream file("/proc/stat");
    std::string cpu;
    double user, nice, system, idle = 0.0, iowait = 0.0;
    file >> cpu >> user >> nice >> system >> idle >> iowait;
    return (idle + iowait) / ticks_per_second();
}

unsigned cores() {
    return std::thread::hardware_concurrency();
}

std::uint64_t raise_open_files() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    // Read back, so the result is the limit in force even if the raise was refused.
    getrlimit(RLIMIT_NOFILE, &limit);
    return limit.rlim_cur;
}

}  // namespace bench_live
