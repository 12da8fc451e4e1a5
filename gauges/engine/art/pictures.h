// The four pictures of a twin-engine gauge, stored with previews of the
// gauge at chosen readings of both engines.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "art/toolkit/art.h"
#include "gauges/engine/twin_needle_gauge.h"

namespace engine_art {

// The bitmap ids the records give the four elements.
using engine::kDialOverlay;
using engine::kFace;
using engine::kLeftNeedle;
using engine::kRightNeedle;

// Both engines' readings in the dial's units, for a preview.
struct Reading {
    const char* name;
    double left;
    double right;
};

struct TwinPictures {
    const art::Canvas* face;
    const art::Canvas* dial_overlay;
    const art::Canvas* right_needle;
    const art::Canvas* left_needle;
};

inline int write_twin_pictures(int argc, char** argv, const LINKAGE& linkage,
                               const TwinPictures& canvases, double value_per_unit,
                               std::span<const Reading> readings) {
    const art::Picture pictures[] = {
        {.id = kFace, .canvas = canvases.face},
        {.id = kDialOverlay, .canvas = canvases.dial_overlay},
        {.id = kRightNeedle, .canvas = canvases.right_needle},
        {.id = kLeftNeedle, .canvas = canvases.left_needle},
    };
    std::vector<art::PreviewState> previews;
    for (const Reading& reading : readings) {
        previews.push_back(
            {.name = reading.name,
             .settings = {{.bitmap_id = kLeftNeedle, .value = reading.left * value_per_unit},
                          {.bitmap_id = kRightNeedle, .value = reading.right * value_per_unit}}});
    }
    return art::write_pictures(argc, argv, linkage, pictures, previews);
}

}  // namespace engine_art
