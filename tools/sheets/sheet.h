// A gauge's proof sheet, made from the module: its needles proved at every
// value of their tables and at their limits, and its mouse areas mapped.
#pragma once

#include <string>

#include "host/bitmaps/canvas.h"

namespace sheets {

// The sheet of the module at `path`, with the host's variables at their
// cruise values. Throws host::Error for a module the host cannot use, and
// for one it had to refuse part of (a bitmap it could not read, an element
// of no kind it knows), naming the first problem.
host::Canvas make_sheet(const std::string& path);

}  // namespace sheets
