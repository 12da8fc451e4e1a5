// How the art programs give up: a message on stderr and a failed exit, so the
// build stops at the picture that could not be made.
#pragma once

namespace art {

[[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace art
