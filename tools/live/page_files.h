// The live panel's page (HTML, script, style, the audio worklet), built
// into the program from tools/live/page/ so the server reads nothing from
// disk and fetches nothing from elsewhere.
#pragma once

#include <span>

#include "tools/run/embedded_files.h"

namespace live {

std::span<const run::EmbeddedFile> page_files();

}  // namespace live
