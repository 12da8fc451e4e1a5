// The end of every gauge's art program: storing its pictures as the bitmap
// files its module carries, and on request previews to look at.
//
//   art_<deliverable> <outdir> [--preview <dir>]
//
// writes <outdir>/<id>.bmp for every picture; with --preview also
// <dir>/<id>.png of each stored picture as the host will show it, and
// <dir>/<state>.png of the whole gauge composed with its needles set as named,
// and <dir>/states.png with every state side by side.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "art/toolkit/canvas.h"
#include "art/toolkit/colour_rule.h"
#include "art/toolkit/preview.h"
#include "frame/abi.h"

namespace art {

enum class BitDepth {
    kIndexed8,      // 256-colour palette, the rule for every picture
    kTrueColour24,  // the one overlay that keeps its full colour
};

struct Picture {
    std::uint32_t id;
    const Canvas* canvas;
    BitDepth depth = BitDepth::kIndexed8;
    ColourRule rule = {};
};

// One composed view of the gauge, and what its needles and icons show.
struct PreviewState {
    std::string name;
    std::vector<ElementSetting> settings;
};

// Stores the pictures as the command line asks; the process's exit status.
int write_pictures(int argc, char** argv, const LINKAGE& linkage, std::span<const Picture> pictures,
                   std::span<const PreviewState> previews = {});

}  // namespace art
