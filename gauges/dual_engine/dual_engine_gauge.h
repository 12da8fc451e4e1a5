// What the two dual-engine gauges share: one frame, one geometry and one pair
// of needle pictures. Each shows both engines on one dial: the face, then the
// second engine's needle, then the first engine's needle on top where they
// cross. Each needle carries its own nonlinearity table and answers only to
// its own engine's variables.
#pragma once

#include <array>
#include <cstdint>

#include "frame/gauge_frame.h"
#include "frame/mouse_lists.h"

namespace dual_engine {

enum Bitmap : std::uint32_t {
    kFace = 200,
    kNeedleEngine1 = 300,
    kNeedleEngine2 = 400,
};

inline constexpr std::uint32_t kDefaultSizeMm = 181;

// Both needles turn about one point of the face.
inline constexpr PIXPOINT kNeedlePosition = {155, 156};
inline constexpr PIXPOINT kNeedlePivot = {17, 10};
inline constexpr PIXPOINT kNeedleTip = {135, 10};
inline constexpr std::uint32_t kNeedleDegreesPerSecond = 6;

using Table = std::array<NONLINEARITY, 8>;

constexpr ELEMENT_STATIC_IMAGE make_face(ELEMENT_HEADER** next_element) {
    return ELEMENT_STATIC_IMAGE{
        .header = {.kind = ELEMENT_STATIC_IMAGE_KIND,
                   .bitmap_id = kFace,
                   .gauge_header = &gauge_header,
                   .next_element = next_element,
                   .image_flags = IMAGE_USE_TRANSPARENCY},
    };
}

constexpr ELEMENT_NEEDLE make_needle(std::uint32_t bitmap_id, std::uint32_t token,
                                     ValueCallback callback, Table& table,
                                     ELEMENT_HEADER** next_element) {
    return ELEMENT_NEEDLE{
        .header = {.kind = ELEMENT_NEEDLE_KIND,
                   .bitmap_id = bitmap_id,
                   .position = kNeedlePosition,
                   .pivot = kNeedlePivot,
                   .gauge_header = &gauge_header,
                   .next_element = next_element,
                   .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
        .source_var = {.token = token},
        .callback = callback,
        .needle_tip = kNeedleTip,
        .nonlinearity_table = table.data(),
        .row_count = static_cast<std::uint32_t>(table.size()),
        .max_degrees_per_second = kNeedleDegreesPerSecond,
    };
}

}  // namespace dual_engine
