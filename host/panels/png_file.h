// PNG files of canvases (RGBA, 8 bits a channel). A file is written as an
// output file (host/output/output_file.h): a regular file only, written
// beside its final name and renamed into place once complete, so a failure
// never leaves a half-written picture behind. Reading gives back the canvas
// a writing was made from, its pixels premultiplied again.
#pragma once

#include <string>

#include "host/bitmaps/canvas.h"
#include "host/output/output_file.h"

namespace host {

// Throws host::Error naming the file and the problem.
void write_png(const Canvas& canvas, const std::string& path);

// Writes the picture into an output, to be committed by the caller; throws
// host::Error naming the output.
void write_png(const Canvas& canvas, OutputFile& output);

// Any PNG file, as premultiplied RGBA; throws host::Error naming the file.
Canvas read_png(const std::string& path);

}  // namespace host
