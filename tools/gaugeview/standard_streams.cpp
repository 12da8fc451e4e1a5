#include "tools/gaugeview/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>

#include "host/output/output_file.h"

namespace gaugeview {
namespace {

constexpr int kStandardStreams[] = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
constexpr const char* kNullDevice = "/dev/null";

std::string why(int error) {
    // Closed, or held for reading only by hold_closed_standard_streams().
    if (error == EBADF || !host::standard_output_open()) return "it is closed";
    return host::file_error_text(error);
}

}  // namespace

void hold_closed_standard_streams() {
    // The lowest free number is taken first: each closed stream in turn.
    for (const int stream : kStandardStreams) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        const int held = open(kNullDevice, O_RDONLY);
        if (held >= 0 && held != stream) close(held);
    }
}

int finish_standard_output(int status) {
    // What CLI11 writes goes through std::cout onto stdout's buffer.
    errno = 0;
    std::cout.flush();
    int error = std::cout.fail() ? errno : 0;
    if (std::fflush(stdout) != 0 && error == 0) error = errno;
    if (error == 0 && (std::ferror(stdout) || std::cout.fail())) error = EIO;
    if (error == 0) return status;
    if (status == 0) {
        std::fprintf(stderr, "gaugeview: standard output: cannot be written: %s\n",
                     why(error).c_str());
    }
    return 1;
}

}  // namespace gaugeview
