// What the kernel says of a process and of the machine, for the live and
// feed benchmarks: a process's processor time (user plus system,
// /proc/PID/stat, or this process's own from getrusage) and resident memory
// (/proc/PID/status), the machine's idle time (/proc/stat) and its cores.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace bench_live {

// User plus system time, in seconds.
double processor_seconds(pid_t pid);
// This process's user plus system time, in seconds, to the microsecond.
double own_processor_seconds();
// The resident set, in KiB.
std::uint64_t resident_kib(pid_t pid);
// The machine's idle time (idle plus waiting for input and output), in
// seconds summed over its cores.
double idle_seconds();
unsigned cores();

// Raises this process's soft open-file limit to the hard one; the limit now.
std::uint64_t raise_open_files();

}  // namespace bench_live
