// Writing a canvas as a PNG file (RGBA, 8 bits a channel). The file is
// written beside its final name and renamed into place once complete, so a
// failure never leaves a half-written picture behind.
#pragma once

#include <string>

#include "host/bitmaps/canvas.h"

namespace host {

// Throws host::Error naming the file and the problem.
void write_png(const Canvas& canvas, const std::string& path);

}  // namespace host
