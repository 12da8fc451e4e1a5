// Fixed faces: gauges without a moving part, variable, callback or mouse
// list; the frame's routines alone drive them.
//
// A member defines `gauge_name` and `head_element`, pointing at a face made
// with face_alone() or at the face of a FaceWithDial made with
// face_with_dial(); the shared code (fixed_face.cpp) supplies the gauge
// header and the module description.
#pragma once

#include <cstdint>

#include "frame/abi.h"
#include "frame/gauge_frame.h"

namespace fixed_face {

enum Bitmap : std::uint32_t { kFace = 1000, kDialOverlay = 2000 };

constexpr ELEMENT_STATIC_IMAGE make_face(ELEMENT_HEADER** next_element) {
    return ELEMENT_STATIC_IMAGE{.header = {.kind = ELEMENT_STATIC_IMAGE_KIND,
                                           .bitmap_id = kFace,
                                           .gauge_header = &gauge_header,
                                           .next_element = next_element,
                                           .image_flags = IMAGE_USE_TRANSPARENCY}};
}

// The face by itself: a tree of one element.
constexpr ELEMENT_STATIC_IMAGE face_alone() {
    return make_face(nullptr);
}

// A face with its dial drawn luminous over it.
struct FaceWithDial {
    ELEMENT_STATIC_IMAGE face;
    ELEMENT_HEADER* face_list[2];
    ELEMENT_ICON dial_overlay;
};

// The records linked among themselves inside `self`, the module-level block
// they are made for.
constexpr FaceWithDial face_with_dial(FaceWithDial& self) {
    return FaceWithDial{
        .face = make_face(self.face_list),
        .face_list = {&self.dial_overlay.header, nullptr},
        .dial_overlay = {.header = {.kind = ELEMENT_ICON_KIND,
                                    .bitmap_id = kDialOverlay,
                                    .gauge_header = &gauge_header,
                                    .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_TRANSPARENCY},
                         .frame_count = 1},
    };
}

// Defined by each member.
extern const char gauge_name[];
extern ELEMENT_HEADER* head_element;

}  // namespace fixed_face
