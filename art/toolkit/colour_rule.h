// The colour rule of every stored picture: pure black only where nothing may
// show.
//
// A picture is drawn on a transparent canvas. A pixel with (almost) no
// coverage becomes pure black, the colour the host leaves undrawn. Every other
// pixel is flattened over a backdrop (the dark dial a luminous overlay or a
// needle lies on, so antialiased edges shade towards it rather than towards a
// colour that is not there) and never comes out pure black: what would be
// (0, 0, 0) is painted paint::kNearBlack.
#pragma once

#include <cstdint>

#include "art/toolkit/canvas.h"
#include "art/toolkit/colour.h"
#include "art/toolkit/stored_image.h"

namespace art {

struct ColourRule {
    Rgb backdrop = paint::kDialBlack;
    // Pixels whose alpha is below this (of 255) are left undrawn.
    std::uint8_t coverage_threshold = 32;
};

// The colour a canvas pixel is stored as: pure black when it has too little
// coverage, else its colour flattened over the backdrop, never pure black.
Rgb stored_colour(std::uint32_t argb_premultiplied, const ColourRule& rule);

// A canvas as a 24-bit picture.
TrueColourImage to_true_colour(const Canvas& canvas, const ColourRule& rule = {});

// A canvas as an 8-bit picture: palette entry 0 is pure black and holds every
// undrawn pixel; the other 255 entries are the drawn pixels' colours, or a
// median cut of them when there are more, none of them pure black.
IndexedImage to_indexed(const Canvas& canvas, const ColourRule& rule = {});

// The same for a picture already flattened, where pure black marks undrawn pixels.
IndexedImage to_indexed(const TrueColourImage& picture);

}  // namespace art
