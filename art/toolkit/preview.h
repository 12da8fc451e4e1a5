// Seeing the pictures as the host will show them: stored pictures on a panel,
// pure black left undrawn, and whole gauges composed from their element tree
// with the needles turned to chosen values.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "art/toolkit/colour.h"
#include "art/toolkit/stored_image.h"
#include "frame/abi.h"

namespace art {

inline constexpr Rgb kPanelColour = {64, 70, 66};

// A stored picture read back as colours, as the host would load it.
TrueColourImage as_shown(const IndexedImage& picture);

// A cairo surface of a picture, transparent where it is pure black. The
// caller destroys it.
cairo_surface_t* shown_surface(const TrueColourImage& picture);

// What an element shows in a composed gauge: a needle's value, or an icon's
// frame index.
struct ElementSetting {
    std::uint32_t bitmap_id;
    double value;
};

// The gauge as the host draws it, in tree order on a panel: each element's
// picture at its position; a needle turned about its pivot so that its axis,
// from the pivot towards its tip point, points where its table gives for its
// value (the first row's value when not set); an icon at its frame (0 when not
// set). The pictures are looked up by bitmap id. The caller destroys the
// surface.
cairo_surface_t* compose_gauge(const GAUGEHDR& gauge,
                               const std::map<std::uint32_t, TrueColourImage>& pictures,
                               std::span<const ElementSetting> settings);

// Writes a surface enlarged by a whole factor, pixels kept square, over the
// panel colour; false when it cannot.
bool write_png(cairo_surface_t* surface, const std::string& path, int zoom);

}  // namespace art
