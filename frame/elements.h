// Builders of the elements every tree is made of: the face, the luminous
// dial overlay, needles and multi-frame icons. Each takes the few fields
// that set one element apart and fills in the rest as every element of its
// kind has it: the kind, the module's gauge header, the image flags, and
// zero in every field the host owns. They are constexpr, so the records
// stay plain module data, fixed when the module is built.
#pragma once

#include <cstdint>
#include <span>

#include "frame/abi.h"
#include "frame/gauge_frame.h"

namespace frame {

// The image flags the elements carry.
inline constexpr std::uint32_t kFaceImageFlags = IMAGE_USE_TRANSPARENCY;
// Dial overlays and the compass card: drawn luminous.
inline constexpr std::uint32_t kLuminousImageFlags = IMAGE_USE_LUMINOUS | IMAGE_USE_TRANSPARENCY;
// Multi-frame icons and the dual-engine needles.
inline constexpr std::uint32_t kErasedImageFlags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
// The needles of the twin-engine panel set.
inline constexpr std::uint32_t kLuminousNeedleFlags =
    IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

// The head element: at the face's origin, drawn beneath everything else.
constexpr ELEMENT_STATIC_IMAGE make_face(std::uint32_t bitmap_id, ELEMENT_HEADER** next_element) {
    return ELEMENT_STATIC_IMAGE{
        .header = {.kind = ELEMENT_STATIC_IMAGE_KIND,
                   .bitmap_id = bitmap_id,
                   .gauge_header = &gauge_header,
                   .next_element = next_element,
                   .image_flags = kFaceImageFlags},
    };
}

// The dial drawn luminous over the face: a one-frame icon at the face's
// origin, with no variable and no callback.
constexpr ELEMENT_ICON make_dial_overlay(std::uint32_t bitmap_id, ELEMENT_HEADER** next_element) {
    return ELEMENT_ICON{
        .header = {.kind = ELEMENT_ICON_KIND,
                   .bitmap_id = bitmap_id,
                   .gauge_header = &gauge_header,
                   .next_element = next_element,
                   .image_flags = kLuminousImageFlags},
        .frame_count = 1,
    };
}

// What sets one needle apart.
struct Needle {
    std::uint32_t bitmap_id;
    PIXPOINT position;    // on the face: the point the needle turns about
    PIXPOINT pivot;       // in the needle bitmap: the point placed on the position
    PIXPOINT needle_tip;  // in the needle bitmap: with the pivot, the needle's axis
    std::uint32_t token;
    ValueCallback callback;  // null: the variable's value is shown unchanged
    std::span<NONLINEARITY> table;
    std::uint32_t max_degrees_per_second;
    std::uint32_t image_flags = kLuminousNeedleFlags;
    ELEMENT_HEADER** next_element = nullptr;
};

constexpr ELEMENT_NEEDLE make_needle(const Needle& needle) {
    return ELEMENT_NEEDLE{
        .header = {.kind = ELEMENT_NEEDLE_KIND,
                   .bitmap_id = needle.bitmap_id,
                   .position = needle.position,
                   .pivot = needle.pivot,
                   .gauge_header = &gauge_header,
                   .next_element = needle.next_element,
                   .image_flags = needle.image_flags},
        .source_var = {.token = needle.token},
        .callback = needle.callback,
        .needle_tip = needle.needle_tip,
        .nonlinearity_table = needle.table.data(),
        .row_count = static_cast<std::uint32_t>(needle.table.size()),
        .max_degrees_per_second = needle.max_degrees_per_second,
    };
}

// What sets one multi-frame icon apart. Its variable is unbound (token 0):
// the callback returns the frame to show from the module's own state.
struct FrameIcon {
    std::uint32_t bitmap_id;  // the first frame; frame n is this id plus 3 x n
    PIXPOINT position;        // the icon's top-left corner on the face
    ValueCallback callback;
    std::uint32_t frame_count;
    ELEMENT_HEADER** next_element = nullptr;
};

constexpr ELEMENT_ICON make_frame_icon(const FrameIcon& icon) {
    return ELEMENT_ICON{
        .header = {.kind = ELEMENT_ICON_KIND,
                   .bitmap_id = icon.bitmap_id,
                   .position = icon.position,
                   .gauge_header = &gauge_header,
                   .next_element = icon.next_element,
                   .image_flags = kErasedImageFlags},
        .source_var = {.token = 0},
        .callback = icon.callback,
        .frame_count = icon.frame_count,
    };
}

}  // namespace frame
