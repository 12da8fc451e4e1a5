/*
 * Prints a printf-style message to stderr, prefixed with "art: " and ended by a newline, then
 * exits with a failure status.
 */
#include "art/toolkit/fail.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace art {

void fail(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::fputs("art: ", stderr);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
    va_end(arguments);
    std::exit(EXIT_FAILURE);
}

}  // namespace art
